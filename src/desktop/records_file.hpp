#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "records/record.hpp"

namespace rr {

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
