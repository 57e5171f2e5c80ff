#include "records/record.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace rr {

namespace {

// A whole number of `min_digits` to `max_digits` digits, nothing else.
std::optional<int> parse_digits(std::string_view text, std::size_t min_digits,
                                std::size_t max_digits) {
    if (text.size() < min_digits || text.size() > max_digits) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' ||
        text[0] == '+')
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> parse_time(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.size() - colon != 6 || text[colon + 3] != '.')
        return std::nullopt;
    const auto minutes = parse_digits(text.substr(0, colon), 1, 6);
    const auto seconds = parse_digits(text.substr(colon + 1, 2), 2, 2);
    const auto hundredths = parse_digits(text.substr(colon + 4, 2), 2, 2);
    if (!minutes || !seconds || !hundredths || *seconds >= 60) return std::nullopt;
    return std::pair{*minutes, *seconds * 100 + *hundredths};
}

bool is_date(std::string_view text) {
    constexpr std::string_view pattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

// A name in the replays' folder, never a path out of it.
bool is_file_name(std::string_view text) {
    if (text.empty() || text.size() > 64 || text[0] == '.') return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

} // namespace

Record record_of(const WonRace& race, std::time_t won) {
    std::tm local{};
    localtime_r(&won, &local);
    // Formatted by hand: the browser edition's strftime would bring 10 KB of script.
    char date[80];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // The seconds are already rounded to hundredths, as shown.
    return Record{static_cast<int>(race.minutes),
                  static_cast<int>(std::lround(static_cast<double>(race.seconds) * 100)), date,
                  static_cast<int>(race.speed), static_cast<int>(race.hits)};
}

std::string time_text(const Record& record) {
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%02d.%02d", record.hundredths / 100,
                  record.hundredths % 100);
    return std::to_string(record.minutes) + ":" + seconds;
}

std::string record_line(const Record& record) {
    std::string line = time_text(record) + "\t" + record.date + "\t" +
                       std::to_string(record.speed) + "\t" + std::to_string(record.hits);
    if (!record.replay.empty()) line += "\t" + record.replay;
    return line;
}

std::optional<Record> parse_record_line(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() != 4 && !(fields.size() == 5 && is_file_name(fields[4]))) return std::nullopt;
    const auto time = parse_time(fields[0]);
    const auto speed = parse_digits(fields[2], 1, 2);
    const auto hits = parse_digits(fields[3], 1, 2);
    if (!time || !is_date(fields[1]) || !speed || !hits) return std::nullopt;
    return Record{
        time->first, time->second, std::string(fields[1]),
        *speed,      *hits,        fields.size() == 5 ? std::string(fields[4]) : std::string()};
}

} // namespace rr
