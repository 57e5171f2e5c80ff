#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/record.hpp"

namespace rr {

// The first line of the records: the names of the tab-separated fields, the last of which,
// the race's replay, a line may leave out.
inline constexpr std::string_view records_header = "time\tdate\tspeed\thits\treplay";
// The first line as games before replays wrote it, still read as a header.
inline constexpr std::string_view older_records_header = "time\tdate\tspeed\thits";

// What goes after the records kept so far in `stored` for one more race: the header first
// when nothing is kept yet, a newline ending a last line cut short (so that it alone stays
// damaged), then the race's line. Only the last character of `stored` matters when it is
// not empty. Damaged lines are kept as they are: nothing the player had is lost.
std::string text_to_append(std::string_view stored, const Record& record);

// How much of `stored`, the end of a records file from the start of a line (or the whole
// file), to keep before the next race's line. A last line with no newline that reads as no
// record and no header is one a game killed while adding it left half-written (games add
// only under an exclusive lock, a line in one write): it goes. Any other last line stays.
std::size_t kept_length(std::string_view stored);

// How many damaged lines a reader names one by one; the others it only counts, so that a
// file of garbage gives a few lines of complaint, not millions.
inline constexpr std::size_t damaged_lines_told = 10;

// The records of `text` in the order they were won. Each damaged line is skipped and told
// to `damaged` with its line number, from 1. Lines may end in CRLF, as a file saved by an
// editor on Windows does, and the first may start with UTF-8's byte-order mark.
std::vector<Record> parse_records(std::string_view text,
                                  const std::function<void(std::size_t line)>& damaged);

} // namespace rr
