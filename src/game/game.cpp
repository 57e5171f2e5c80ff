/*
 * Resets the race's time and row counters, leaving speed, damage and car position as they are.
 */
#include "game/game.hpp"

namespace rr {

void set_restart_values(Game& game) {
    game.race.minutes = 0;
    game.race.row_y = 0;
    game.race.rows_passed = 0;
    game.race.minute_start = game.m.clock_seconds();
    game.time_format = "###:##.## ";
}

} // namespace rr
