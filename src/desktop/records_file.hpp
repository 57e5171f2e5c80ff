#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// One race won, as the records file keeps it.
struct Record {
    int minutes = 0;
    int hundredths = 0; // the seconds of the last minute, in hundredths: 0 to 5999
    std::string date;   // local time it was won: "YYYY-MM-DD HH:MM:SS"
    int speed = 0;
    int hits = 0;

    long long total_hundredths() const { return minutes * 6000LL + hundredths; }
};

// The first line of the file: the names of the tab-separated fields.
inline constexpr std::string_view records_header = "time\tdate\tspeed\thits";

// "M:SS.hh", the minutes and the hundredths the win screen shows.
std::string time_text(const Record& record);

// One line of the file, without its newline, and back; nothing for a damaged line.
std::string record_line(const Record& record);
std::optional<Record> parse_record_line(std::string_view line);

// $XDG_DATA_HOME/roadrumbler/records.tsv, or ~/.local/share/roadrumbler/records.tsv when
// XDG_DATA_HOME is unset, empty or not an absolute path.
std::filesystem::path records_path();

// Appends the record as one whole line in a single write, the file locked, so that two
// games never mix their lines and a write cut short leaves the earlier lines whole. Makes
// the folder and the header line when they are missing. Throws std::system_error.
void append_record(const std::filesystem::path& file, const Record& record);

// The records in the order they were won; none when the file is missing. A damaged line is
// skipped with one line on `complaints`. Throws std::system_error when the file cannot be read.
std::vector<Record> read_records(const std::filesystem::path& file, std::ostream& complaints);

} // namespace rr
