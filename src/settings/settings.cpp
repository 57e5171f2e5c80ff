#include "settings/settings.hpp"

#include <algorithm>
#include <charconv>

namespace rr {

// One row a setting: its name in the file and what the file's comment says of it; its type,
// with its default, its range and its options; and whether the player's changes while
// playing are written back.
constinit const std::array<SettingRow, 7> settings_table = {{
    {"fullscreen", "fullscreen, or a window",
     FlagSetting{&Settings::fullscreen,
                 false,
                 {"--fullscreen", "Start in fullscreen"},
                 {"--window", "Start in a window"}},
     true},
    {"scale",
     "the window's size in whole factors of 640x480; 0: as it was left, or the largest that fits",
     WholeSetting{
         &Settings::scale,
         0,
         0,
         max_scale,
         {"--scale", "The window's size, N times 640x480; 0: as left, or the largest that fits"}},
     false},
    {"integer-scale", "the picture enlarged by whole factors only, instead of filling the screen",
     FlagSetting{&Settings::integer_scale,
                 false,
                 {"--integer-scale", "Scale by whole factors only, not to fill the screen"},
                 {}},
     false},
    {"volume", "the sound's volume",
     WholeSetting{&Settings::volume, max_volume, 0, max_volume, {"--volume", "Sound volume"}},
     false},
    {"mute", "the sound off",
     FlagSetting{&Settings::mute, false, {"--mute", "Start with the sound off"}, {}}, true},
    {"autopause", "pause while the window has no focus or is minimised",
     FlagSetting{
         &Settings::autopause, true, {}, {"--no-autopause", "Play on when the window loses focus"}},
     false},
    {"window", "where the window was when the game last ended", PlaceSetting{&Settings::window},
     true},
}};

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The bounds of a window's size and place: far beyond any screen, within any int.
constexpr int farthest = 1 << 20;

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Plain decimal digits, leading zeros and all ("010" is ten, never octal), with a sign
// when `signed_` allows it. Empty when `text` is not such a number or is out of any range.
std::optional<int> whole_number(std::string_view text, bool signed_ = false) {
    bool negative = false;
    if (signed_ && !text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
    if (text.size() > 9) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative ? -value : value;
}

// "1366x768 at 0,0 on DP-1": the size, the place on the display, and the display's name.
std::optional<WindowPlace> read_place(std::string_view text) {
    const auto at = text.find(" at ");
    const auto on = text.find(" on ", at == std::string_view::npos ? 0 : at);
    if (at == std::string_view::npos || on == std::string_view::npos) return std::nullopt;
    const std::string_view size = text.substr(0, at);
    const std::string_view corner = text.substr(at + 4, on - at - 4);
    const auto x_of_size = size.find('x');
    const auto comma = corner.find(',');
    if (x_of_size == std::string_view::npos || comma == std::string_view::npos) return std::nullopt;
    const auto w = whole_number(size.substr(0, x_of_size));
    const auto h = whole_number(size.substr(x_of_size + 1));
    const auto x = whole_number(corner.substr(0, comma), true);
    const auto y = whole_number(corner.substr(comma + 1), true);
    WindowPlace place{std::string(text.substr(on + 4)), 0, 0, 0, 0};
    if (!w || !h || !x || !y || place.display.empty()) return std::nullopt;
    for (const int v : {*w, *h})
        if (v < 1 || v > farthest) return std::nullopt;
    for (const int v : {*x, *y})
        if (v < -farthest || v > farthest) return std::nullopt;
    place.x = *x;
    place.y = *y;
    place.w = *w;
    place.h = *h;
    return place;
}

} // namespace

Settings::Settings() {
    for (const SettingRow& row : settings_table)
        std::visit(Overloaded{[this](const FlagSetting& s) { this->*s.field = s.fallback; },
                              [this](const WholeSetting& s) { this->*s.field = s.fallback; },
                              [this](const PlaceSetting& s) { (this->*s.field).reset(); }},
                   row.kind);
}

const SettingRow* find_setting(std::string_view key) {
    const std::string name = lower(key);
    for (const SettingRow& row : settings_table)
        if (row.key == name) return &row;
    return nullptr;
}

std::string value_range(const SettingRow& row) {
    return std::visit(Overloaded{[](const FlagSetting&) -> std::string { return "true or false"; },
                                 [](const WholeSetting& s) {
                                     return std::to_string(s.lowest) + ".." +
                                            std::to_string(s.highest);
                                 },
                                 [](const PlaceSetting&) -> std::string {
                                     return "WIDTHxHEIGHT at X,Y on DISPLAY";
                                 }},
                      row.kind);
}

std::string value_text(const SettingRow& row, const Settings& settings) {
    return std::visit(
        Overloaded{[&](const FlagSetting& s) -> std::string {
                       return settings.*s.field ? "true" : "false";
                   },
                   [&](const WholeSetting& s) { return std::to_string(settings.*s.field); },
                   [&](const PlaceSetting& s) -> std::string {
                       const auto& place = settings.*s.field;
                       if (!place) return "";
                       return std::to_string(place->w) + "x" + std::to_string(place->h) + " at " +
                              std::to_string(place->x) + "," + std::to_string(place->y) + " on " +
                              place->display;
                   }},
        row.kind);
}

std::string read_value(const SettingRow& row, std::string_view text, Settings& settings) {
    return std::visit(Overloaded{[&](const FlagSetting& s) -> std::string {
                                     const std::string word = lower(text);
                                     for (const char* yes : {"true", "yes", "on", "1"})
                                         if (word == yes) return settings.*s.field = true, "";
                                     for (const char* no : {"false", "no", "off", "0"})
                                         if (word == no) return settings.*s.field = false, "";
                                     return "is not true or false";
                                 },
                                 [&](const WholeSetting& s) -> std::string {
                                     const auto value = whole_number(text);
                                     if (!value) return "is not a whole number";
                                     if (*value < s.lowest || *value > s.highest)
                                         return "is out of range " + value_range(row);
                                     settings.*s.field = *value;
                                     return "";
                                 },
                                 [&](const PlaceSetting& s) -> std::string {
                                     auto place = read_place(text);
                                     if (!place) return "is not " + value_range(row);
                                     settings.*s.field = std::move(place);
                                     return "";
                                 }},
                      row.kind);
}

bool same_value(const SettingRow& row, const Settings& a, const Settings& b) {
    return std::visit([&](const auto& s) { return a.*s.field == b.*s.field; }, row.kind);
}

void copy_value(const SettingRow& row, const Settings& from, Settings& to) {
    std::visit([&](const auto& s) { to.*s.field = from.*s.field; }, row.kind);
}

} // namespace rr
