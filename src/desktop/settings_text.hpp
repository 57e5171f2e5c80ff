#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.hpp"

namespace rr {

// A line of the settings file that was not understood and is left as it stands.
struct SettingsComplaint {
    int line;         // from 1
    std::string what; // the line quoted as plain text, and what is wrong with it
};

// The settings file's text, read line by line: `name = value`, comments after a semicolon
// (or a whole line after '#'), blank lines. A line that cannot be understood (an unknown
// name, a bad value, a setting given again, a [section]) is a complaint and is ignored; the
// other lines still apply. A UTF-8 byte-order mark and CRLF line ends are simply accepted.
class SettingsText {
  public:
    SettingsText() = default;
    explicit SettingsText(std::string_view text);

    // The defaults, with what the understood lines give.
    const Settings& settings() const { return settings_; }
    const std::vector<SettingsComplaint>& complaints() const { return complaints_; }

    // Gives the setting its value in `from`: on the line that gave it, its spacing and
    // comment kept, or else on a line of its own at the end. Every other line stays as it is.
    void set(const SettingRow& row, const Settings& from);
    std::string text() const;

    // The text of a new file holding `settings`, each with a comment saying what it is.
    static std::string fresh(const Settings& settings);

  private:
    // Where a setting's value stands: its line, and its place in the line.
    struct Given {
        std::size_t line, begin, end;
    };
    std::vector<std::string> lines_; // as read, without their '\n'
    bool final_newline_ = false;
    bool crlf_ = false;
    std::map<std::string_view, Given> given_;
    Settings settings_;
    std::vector<SettingsComplaint> complaints_;

    void read_line(std::size_t index);
};

} // namespace rr
