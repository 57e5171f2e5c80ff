#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/game.hpp"

namespace rr {

// The game's part of what a race inherits, as a replay keeps it: RaceState's fifteen
// numbers as little-endian floats in their order, then the race time's format (a byte of
// length and its characters).
std::vector<std::uint8_t> game_state_of(const Game& game);
// Throws ReplayError when the bytes are not such a state.
void restore_game_state(Game& game, std::span<const std::uint8_t> bytes);

// The state a replay checks at its frames: the screen, its palette and RaceState.
std::uint64_t race_state_hash(const Screen& screen, const RaceState& race);

} // namespace rr
