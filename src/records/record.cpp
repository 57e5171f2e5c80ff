#include "records/record.hpp"

#include <algorithm>
#include <charconv>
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
    // from_chars stops at the first character that is no digit, so the end check refuses "3x"; it
    // does take a leading minus, which is refused separately.
    if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' ||
        text[0] == '+')
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> parse_time(std::string_view text) {
    const std::size_t colon = text.find(':');
    // The colon and "SS.hh" make 6 characters: "2:05.30" has its colon at 1, 7 - 1 = 6, and its
    // dot at 1 + 3. It gives 2 minutes and 5 * 100 + 30 = 530 hundredths.
    if (colon == std::string_view::npos || text.size() - colon != 6 || text[colon + 3] != '.')
        return std::nullopt;
    const auto minutes = parse_digits(text.substr(0, colon), 1, 6);
    const auto seconds = parse_digits(text.substr(colon + 1, 2), 2, 2);
    const auto hundredths = parse_digits(text.substr(colon + 4, 2), 2, 2);
    if (!minutes || !seconds || !hundredths || *seconds >= 60) return std::nullopt;
    return std::pair{*minutes, *seconds * 100 + *hundredths};
}

// "YYYY-MM-DD HH:MM:SS", the year of four digits or more: a clock set past the year 9999
// writes five, and its record must read back like any other.
bool is_date(std::string_view text) {
    constexpr std::string_view pattern = "-dd-dd dd:dd:dd";
    const std::size_t year = text.size() - std::min(text.size(), pattern.size());
    if (year < 4 || year > 10) return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!std::all_of(text.begin(), text.begin() + year, digit)) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = text[year + i];
        if (pattern[i] == 'd' ? !digit(c) : c != pattern[i]) return false;
    }
    // A day the calendar has, at a time a clock shows (with a leap second's :60).
    int y = 0; // the year modulo 400, all that leap years need
    for (std::size_t i = 0; i < year; ++i) y = (y * 10 + (text[i] - '0')) % 400;
    const auto two = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int month = two(year + 1), day = two(year + 4);
    const int hour = two(year + 7), minute = two(year + 10), second = two(year + 13);
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    if (day > days[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    return hour < 24 && minute < 60 && second <= 60;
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

Record record_of(const Finish& finish, std::time_t won) {
    // A time the calendar cannot tell, or one before the year 0, is written as the first
    // date there is, so that whatever the clock says the record reads back.
    std::tm local{};
    if (localtime_r(&won, &local) == nullptr || local.tm_year < -1900) {
        local = std::tm{};
        local.tm_mday = 1;
        local.tm_year = -1900;
    }
    // Formatted by hand: the browser edition's strftime would bring 10 KB of script.
    char date[80];
    std::snprintf(date, sizeof date, "%04lld-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900LL,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return Record{finish.minutes, finish.hundredths, date, finish.speed, finish.hits};
}

std::string time_text(const Record& record) {
    // Zero-padded because parse_time wants two digits on each side of the dot: 530 gives "05.30".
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
