#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

// One race won, as the records keep it.
struct Record {
    int minutes = 0;
    int hundredths = 0; // the seconds of the last minute, in hundredths: 0 to 5999
    std::string date;   // local time it was won: "YYYY-MM-DD HH:MM:SS", the year 4+ digits
    int speed = 0;
    int hits = 0;
    std::string replay = {}; // the file name of its replay, or empty

    long long total_hundredths() const { return minutes * 6000LL + hundredths; }
};

// What a race won gives the records: the time as the win screen showed it, and the speed
// and the hits at the finish.
struct Finish {
    int minutes = 0;
    int hundredths = 0;
    int speed = 0;
    int hits = 0;
};

// The record of a race won at `won` (local time).
Record record_of(const Finish& finish, std::time_t won);

// "M:SS.hh", the minutes and the hundredths the win screen shows.
std::string time_text(const Record& record);

// One tab-separated line of the records, without its newline, and back; nothing for a
// damaged line. The replay's name is a last field, left out when there is none; a name must
// be a plain file name of letters, digits, '-', '_' and '.', not starting with '.'.
std::string record_line(const Record& record);
std::optional<Record> parse_record_line(std::string_view line);

} // namespace rr
