#include "desktop/settings_text.hpp"

namespace rr {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view blanks = " \t";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The player's text as a message shows it: control characters as '?' and cut short, so that
// whatever the file holds reaches the terminal as one plain line.
std::string quoted(std::string_view text) {
    constexpr std::size_t longest = 60;
    std::string out(text.substr(0, longest));
    if (text.size() > longest) out.replace(longest - 3, 3, "...");
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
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
    std::string out =
        "; ROADRUMBLER's settings: see roadrumbler(6). The game writes back what the\n"
        "; player changes while playing, and keeps every other line as it stands.\n";
    for (const SettingRow& row : settings_table) {
        const std::string value = value_text(row, settings);
        if (value.empty()) continue;
        out += "\n; " + value_range(row) + ": " + std::string(row.what) + "\n";
        out += std::string(row.key) + " = " + value + "\n";
    }
    return out;
}

} // namespace rr
