#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "desktop/records_file.hpp"
#include "game/game.hpp"

namespace rr {

// What the game tells of every race won: each one appended to `file` (records_path() when
// not given) with the system clock's time. A record that cannot be written is told on
// stderr and the game goes on.
std::function<void(const WonRace&)>
record_keeper(std::optional<std::filesystem::path> file = std::nullopt);

} // namespace rr
