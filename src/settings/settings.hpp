#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rr {

// Where the window was when the game last ended: its inside, without the frame, in the
// desktop's units, from the top left corner of the display it was on.
struct WindowPlace {
    std::string display; // the display's name, as the system gives it
    int x = 0, y = 0, w = 0, h = 0;

    bool operator==(const WindowPlace&) const = default;
};

// The player's settings: what the settings file holds and the command line gives. A
// Settings made afresh holds every setting's default, from the table below; each field
// starts from a value of its own too, so none is ever left unset.
struct Settings {
    Settings();

    bool fullscreen = false;
    int scale = 0; // the window's size in whole factors of 640x480; 0: as it was left, or the
                   // largest that fits
    bool integer_scale = false; // whole factors only, instead of filling the largest 4:3 rectangle
    int volume = 0;             // of max_volume, the normal level
    bool mute = false;
    bool autopause = false; // pause while the window has no focus or is minimised
    std::optional<WindowPlace> window;
    std::string board; // the records board's address, http:// or https://; empty: none
    std::string name;  // the player's name on the board; empty: none

    bool operator==(const Settings&) const = default;
};

// The largest whole factor of the window's size: 7680x5760, beyond an 8K screen.
inline constexpr int max_scale = 12;
// The normal level of the sound.
inline constexpr int max_volume = 100;

// A command-line option: its name and what --help says of it. No name: no option.
struct OptionText {
    std::string_view name;
    std::string_view help;
};

// true or false. Each option sets the setting to its side.
struct FlagSetting {
    bool Settings::*field;
    bool fallback;
    OptionText on, off;
};

// A whole number from `lowest` to `highest`.
struct WholeSetting {
    int Settings::*field;
    int fallback;
    int lowest, highest;
    OptionText option;
};

// A line of text that `valid` takes, empty by default. `range` is what it may be, in words.
struct TextSetting {
    std::string Settings::*field;
    bool (*valid)(std::string_view text);
    std::string_view range;
    OptionText option;
    std::string_view value_name; // what --help calls the option's value: "URL"
};

// The window's size and place on its display; kept by the game, never given as an option.
struct PlaceSetting {
    std::optional<WindowPlace> Settings::*field;
};

struct SettingRow {
    std::string_view key;  // its name in the settings file
    std::string_view what; // what the settings file's comment says of it
    std::variant<FlagSetting, WholeSetting, TextSetting, PlaceSetting> kind;
    // What the player changes while playing is written back to the file; the others are
    // only ever read from it, or given for one run by the command line.
    bool remembered;
};

// Every setting, once, in the order of the file and of --help.
extern const std::array<SettingRow, 9> settings_table;

// An address a board can be reached at: http:// or https://, a host, and nothing that
// could end the line or the request (no blanks, no control characters), nor a user's
// password before the host; or empty, for none.
bool board_address(std::string_view text);
// A name the board takes: 1 to 20 letters, digits, spaces and -_.'
bool board_name(std::string_view text);

// The row of a name in the file, in capitals or not, or null.
const SettingRow* find_setting(std::string_view key);

// What a value may be, as messages and the file's comments say it: "true or false", "0..12".
std::string value_range(const SettingRow& row);

// The setting's value as the file writes it.
std::string value_text(const SettingRow& row, const Settings& settings);

// Reads a value as the file or the command line gives it into `settings`. Gives "" when it
// is taken, or else what is wrong with it, in words that follow it: "is out of range 0..12".
std::string read_value(const SettingRow& row, std::string_view text, Settings& settings);

bool same_value(const SettingRow& row, const Settings& a, const Settings& b);
void copy_value(const SettingRow& row, const Settings& from, Settings& to);

} // namespace rr
