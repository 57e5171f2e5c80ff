#pragma once

#include <filesystem>
#include <optional>

#include "desktop/record_keeper.hpp"
#include "replays/race_recorder.hpp"

namespace rr {

// What the desktop does with each race recorded: its replay kept in `folder`
// (replays_folder() when not given), and a race won appended to `records` (records_path()
// when not given) with the replay's name. A replay or a record that cannot be written is
// told through `tell` and the game goes on; a race won is recorded even without its replay.
RaceRecorder::Keep replay_keeper(std::optional<std::filesystem::path> records = std::nullopt,
                                 std::optional<std::filesystem::path> folder = std::nullopt,
                                 TellPlayer tell = tell_on_stderr);

} // namespace rr
