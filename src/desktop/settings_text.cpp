#include "desktop/settings_text.hpp"

#include <cstdio>
#include <vector>

namespace rr {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view blanks = " \t";

// Where a new settings file sends the player to read about it: the manual page, or on
// Windows, which has none, the README beside the program and its --help.
#ifdef _WIN32
constexpr const char* where_told =
    "; ROADRUMBLER's settings: see README.txt beside roadrumbler.exe, and the options that\n"
    "; roadrumbler.exe --help lists, each of which has a line here.\n";
#else
constexpr const char* where_told = "; ROADRUMBLER's settings: see roadrumbler(6).\n";
#endif

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The length of the UTF-8 character that starts `text`, or 0 when it starts with a byte
// that is none: a stray continuation, an overlong form, a surrogate or past U+10FFFF.
std::size_t utf8_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t least = 0;
    char32_t point = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

// The player's text as a message shows it: every byte that is no printable character
// (a control character, C1's included, a byte of no UTF-8 character, a backslash that would
// make it ambiguous) as \xNN, and cut short, so that whatever the file holds reaches the
// terminal as one plain line and says what is in the file.
std::string quoted(std::string_view text) {
    constexpr std::size_t longest = 60; // characters shown, the escapes' included
    std::vector<std::string> pieces;
    std::size_t width = 0;
    while (!text.empty()) {
        const std::size_t length = utf8_length(text);
        const unsigned char first = static_cast<unsigned char>(text[0]);
        const bool c1 = length == 2 && first == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        if (length == 0 || first < 0x20 || first == 0x7F || first == '\\' || c1) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", first);
            pieces.emplace_back(escaped);
            width += pieces.back().size();
            text.remove_prefix(1);
        } else {
            pieces.emplace_back(text.substr(0, length));
            ++width;
            text.remove_prefix(length);
        }
    }
    std::string out;
    if (width <= longest) {
        for (const std::string& piece : pieces) out += piece;
        return out;
    }
    std::size_t shown = 0;
    for (const std::string& piece : pieces) {
        const std::size_t w = piece.size() > 1 && piece[0] == '\\' ? piece.size() : 1;
        if (shown + w > longest - 3) break;
        out += piece;
        shown += w;
    }
    return out + "...";
}

} // namespace

SettingsText::SettingsText(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines_.emplace_back(text.substr(0, end));
        final_newline_ = end != std::string_view::npos;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    crlf_ = !lines_.empty() && lines_[0].ends_with('\r');
    for (std::size_t i = 0; i < lines_.size(); ++i) read_line(i);
}

void SettingsText::read_line(std::size_t index) {
    std::string_view line = lines_[index];
    std::size_t offset = 0;
    if (index == 0 && line.starts_with(byte_order_mark)) offset = byte_order_mark.size();
    line = line.substr(offset);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view content = trimmed(line.substr(0, line.find(';')));
    if (content.empty() || content[0] == '#') return;

    const auto complain = [&](const std::string& what) {
        complaints_.push_back({static_cast<int>(index) + 1, what});
    };
    if (content[0] == '[') return complain(quoted(content) + ": the file has no sections");
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) return complain(quoted(content) + " is not name = value");
    const std::string_view key = trimmed(content.substr(0, equals));
    const std::string_view value = trimmed(content.substr(equals + 1));
    const SettingRow* row = find_setting(key);
    if (!row) return complain(quoted(key) + " is not a setting");
    const std::string said = quoted(key) + " = " + quoted(value);
    if (const auto earlier = given_.find(row->key); earlier != given_.end())
        return complain(said + " repeats line " + std::to_string(earlier->second.line + 1));
    if (const std::string wrong = read_value(*row, value, settings_); !wrong.empty())
        return complain(said + " " + wrong);
    const std::size_t begin = value.empty()
                                  ? offset + equals + 1
                                  : static_cast<std::size_t>(value.data() - lines_[index].data());
    given_[row->key] = {index, begin, begin + value.size()};
}

void SettingsText::set(const SettingRow& row, const Settings& from) {
    const std::string value = value_text(row, from);
    if (value.empty()) return;
    copy_value(row, from, settings_);
    if (const auto at = given_.find(row.key); at != given_.end()) {
        Given& given = at->second;
        lines_[given.line].replace(given.begin, given.end - given.begin, value);
        given.end = given.begin + value.size();
        return;
    }
    // The last line, left without an end, gets the file's own.
    if (crlf_ && !final_newline_ && !lines_.back().ends_with('\r')) lines_.back() += '\r';
    const std::string line = std::string(row.key) + " = ";
    lines_.push_back(line + value + (crlf_ ? "\r" : ""));
    final_newline_ = true;
    given_[row.key] = {lines_.size() - 1, line.size(), line.size() + value.size()};
}

std::string SettingsText::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines_[i];
    }
    if (final_newline_) out += '\n';
    return out;
}

std::string SettingsText::fresh(const Settings& settings) {
    std::string out = std::string(where_told) +
                      "; The game writes back what the player changes while playing, and keeps\n"
                      "; every other line as it stands.\n";
    for (const SettingRow& row : settings_table) {
        const std::string value = value_text(row, settings);
        if (value.empty()) continue;
        out += "\n; " + value_range(row) + ": " + std::string(row.what) + "\n";
        out += std::string(row.key) + " = " + value + "\n";
    }
    return out;
}

} // namespace rr
