#pragma once

#include <functional>

#include "game/game.hpp"

namespace rr {

// Runs one screen to its end and gives the one that follows.
Next run(Next next, Game& game);

// The dispatch loop: runs the screens from `first` until EXIT. `entering`, when given, is
// told each screen before it runs, for the tools and tests that follow the game.
void run_screens(Next first, Game& game, const std::function<void(Next)>& entering = {});

// Start-up and the dispatch loop from the title screen, until EXIT.
void run_game(Game& game);

} // namespace rr
