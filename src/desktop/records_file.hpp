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
// games never mix their lines and a kill leaves the earlier lines whole; a write cut short
// (a full disk) is taken back. Makes the folder and the header line when they are missing.
// Throws std::exception: a system_error when the file cannot be written, a runtime_error when
// it is not a regular file or is far larger than records grow.
void append_record(const std::filesystem::path& file, const Record& record);

// The records in the order they were won; none when the file is missing. The first damaged
// lines are told one a line on `complaints`, the rest counted in one more. Throws as
// append_record() does, at once and without reading a device or a pipe in the file's place.
std::vector<Record> read_records(const std::filesystem::path& file, std::ostream& complaints);

} // namespace rr
