#pragma once

#include "game/game.hpp"

namespace rr {

// Runs one screen to its end and gives the one that follows.
Next run(Next next, Game& game);

// Start-up and the dispatch loop, until EXIT.
void run_game(Game& game);

} // namespace rr
