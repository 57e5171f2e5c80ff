/*
 * Plays one race and maps its outcome to the next screen, an abandoned race leading to the title.
 */
#include "race/race.hpp"

namespace rr {

Next play_race(Game& game) {
    // Comes first because it clears the screen and captures the sprites.
    prepare_race(game);
    draw_race_screen(game);
    switch (run_race(game)) {
    case RaceOutcome::won:
        return Next::win;
    case RaceOutcome::lost:
        return Next::lose;
    case RaceOutcome::abandoned:
        break;
    }
    return Next::title;
}

} // namespace rr
