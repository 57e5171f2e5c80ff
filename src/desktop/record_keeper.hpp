#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "desktop/records_file.hpp"
#include "game/game.hpp"

namespace rr {

// Appends a race won to `file` (records_path() when not given) with the system clock's time
// and the name of its replay, if any. A record that cannot be written is told on stderr and
// the game goes on.
void keep_record(const WonRace& race, const std::string& replay,
                 const std::optional<std::filesystem::path>& file = std::nullopt);

} // namespace rr
