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
// oldest replays of races not won beyond the last kept_other_replays: only those of the
// names it gives them, "YYYYMMDD-HHMMSS[-N]-lost.replay" or "-abandoned.replay". Removes
// first what writes killed a day ago or more left in the folder. Gives the name.
// Throws std::system_error.
std::string save_replay(const std::filesystem::path& folder, const Replay& replay,
                        std::time_t when);

// Removes the temporary files in `folder` that writes killed mid-way left a day ago or more;
// a younger one may be another game's, still being written.
void remove_abandoned_replay_writes(const std::filesystem::path& folder);

// Whether `name` is one the game gives the replay of a race won:
// "YYYYMMDD-HHMMSS[-N]-won.replay".
bool won_replay_name(std::string_view name);

// Reads and decodes a replay file, at once: a pipe, a device or a folder in its place is
// refused unread. Throws ReplayError, naming the problem, when the file cannot be read or is
// not a replay.
Replay read_replay_file(const std::filesystem::path& file);

} // namespace rr
