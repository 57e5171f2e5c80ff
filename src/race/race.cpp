#include "race/race.hpp"

namespace rr {

Next play_race(Game& game) {
    if (game.listener) game.listener->started();
    prepare_race(game);
    draw_race_screen(game);
    const RaceOutcome outcome = run_race(game);
    if (game.listener) game.listener->ended(outcome);
    switch (outcome) {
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
