#pragma once

#include "game/game.hpp"

namespace rr {

void prepare_race(Game& game);
void draw_race_screen(Game& game);
RaceOutcome run_race(Game& game);
Next show_win_screen(Game& game);
Next show_lose_screen(Game& game);

// PLAY: preparation, race screen and race; gives the screen that follows the outcome.
Next play_race(Game& game);

} // namespace rr
