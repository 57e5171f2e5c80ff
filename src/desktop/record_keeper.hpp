#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/records_file.hpp"
#include "game/game.hpp"
#include "records/record.hpp"

namespace rr {

// How the player is told something went wrong: on stderr, and where there is a window, over
// its picture.
using TellPlayer = std::function<void(std::string_view)>;

// What the records keep of a race won: the time in whole hundredths, as the win screen
// printed it, and the speed and the hits.
Finish finish_of(const WonRace& race);

// Tells on stderr only.
void tell_on_stderr(std::string_view text);

// Appends a race won to `file` (records_path() when not given) with the system clock's time
// and the name of its replay, if any. A record that cannot be written is told through `tell`
// and the game goes on.
void keep_record(const WonRace& race, const std::string& replay,
                 const std::optional<std::filesystem::path>& file = std::nullopt,
                 const TellPlayer& tell = tell_on_stderr);

} // namespace rr
