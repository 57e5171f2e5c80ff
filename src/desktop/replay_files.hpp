#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "replays/replay.hpp"

namespace rr {

// The replays' folder beside the records: $XDG_DATA_HOME/roadrumbler/replays/.
std::filesystem::path replays_folder();

// How many replays of races not won are kept; every race won keeps its own.
inline constexpr std::size_t kept_other_replays = 20;

// Writes the replay into `folder` (made when missing) under a new name of the local time
// `when` and its outcome, "20261224-193005-won.replay": first into a temporary file, flushed
// to the disk, then linked under its name, so that a replay is whole or absent. Then drops the
// oldest replays of races not won beyond the last kept_other_replays. Gives the name.
// Throws std::system_error.
std::string save_replay(const std::filesystem::path& folder, const Replay& replay,
                        std::time_t when);

// Reads and decodes a replay file. Throws ReplayError, naming the problem, when the file
// cannot be read or is not a replay.
Replay read_replay_file(const std::filesystem::path& file);

} // namespace rr
