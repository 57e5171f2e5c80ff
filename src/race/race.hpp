#pragma once

#include "game/game.hpp"
#include "race/race_layout.hpp"

namespace rr {

void prepare_race(Game& game);
void draw_race_screen(Game& game);
RaceOutcome run_race(Game& game);
Next show_win_screen(Game& game);
Next show_lose_screen(Game& game);

// PLAY: preparation, race screen and race; gives the screen that follows the outcome.
Next play_race(Game& game);

// A gauge's bar from its left edge up to `value`, in the bar's colour (race_screen.cpp).
void fill_gauge_bar(Machine& m, const Gauge& gauge, float value);

} // namespace rr
