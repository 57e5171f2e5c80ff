/*
 * Drives the game as a loop over screens: each one runs to its end and returns the next, so
 * screens reached through this loop do not pile up on the call stack. Next::exit is the only way
 * out.
 */
#include "screens/flow.hpp"

#include "race/race.hpp"
#include "screens/screens.hpp"

namespace rr {

Next run(Next next, Game& game) {
    switch (next) {
    case Next::title:
        return show_title_screen(game);
    case Next::race:
        return play_race(game);
    case Next::win:
        return show_win_screen(game);
    case Next::lose:
        return show_lose_screen(game);
    case Next::instructions:
        return show_instructions_screen(game);
    case Next::about:
        return show_about_screen(game);
    case Next::exit:
        break;
    }
    return Next::exit;
}

void run_screens(Next first, Game& game, const std::function<void(Next)>& entering) {
    for (Next next = first; next != Next::exit;) {
        // Told before the screen runs; EXIT ends the loop first and is never reported.
        if (entering) entering(next);
        next = run(next, game);
    }
}

void run_game(Game& game) {
    game.m.set_screen_mode();
    run_screens(Next::title, game);
}

} // namespace rr
