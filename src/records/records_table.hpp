#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records/record.hpp"

namespace rr {

// The `count` best times, best first; of equal times, the one won first goes first.
std::vector<Record> best_records(std::vector<Record> records, std::size_t count = 10);

// A table of rank, time, date, speed and hits, equal times sharing their rank; or
// "no records yet". With `replays`, one word a record, a last column tells of its replay.
std::string records_table(const std::vector<Record>& best,
                          const std::vector<std::string>& replays = {});

} // namespace rr
