#pragma once

#include <filesystem>
#include <ostream>

namespace rr {

// --verify: runs the replay's race again and prints one line on `out`: its outcome, and
// what does not reproduce. Gives 0 when it reproduces, 1 when it does not, 2 (with one line
// on `err`) when the file is not a replay or is damaged.
int verify_replay_file(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

} // namespace rr
