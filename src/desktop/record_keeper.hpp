#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "desktop/records_file.hpp"
#include "game/game.hpp"

namespace rr {

// How the player is told something went wrong: on stderr, and where there is a window, over
// its picture.
using TellPlayer = std::function<void(std::string_view)>;

// Tells on stderr only.
void tell_on_stderr(std::string_view text);

// What the game tells of every race won: each one appended to `file` (records_path() when
// not given) with the system clock's time. A record that cannot be written is told through
// `tell` and the game goes on.
std::function<void(const WonRace&)>
record_keeper(std::optional<std::filesystem::path> file = std::nullopt,
              TellPlayer tell = tell_on_stderr);

} // namespace rr
