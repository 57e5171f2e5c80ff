/*
 * Runs the title menu: each pass takes at most one key, moves or acts on the choice, then redraws
 * the outline. The choice lives in `game`, and the caller must set it to 1 to 4 beforehand.
 */
#include "screens/screens.hpp"

namespace rr {

namespace {

// The outline around menu line `choice`.
void draw_highlight(Machine& m, float choice, float colour) {
    // Choice 1 spans 239 to 255 and choice 4 spans 287 to 303, one 16-pixel step per line.
    m.draw_box(257, 223 + 16 * choice, 406, 239 + 16 * choice, colour);
}

} // namespace

Next run_main_menu(Game& game) {
    Machine& m = game.m;
    float& choice = game.menu_choice;
    for (;;) {
        const KeyCode key = m.poll_key();
        if (key == key_down) {
            // The old outline is erased before the choice changes, while its place is still known.
            draw_highlight(m, choice, 0);
            choice = choice + 1;
        }
        if (key == key_up) {
            draw_highlight(m, choice, 0);
            choice = choice - 1;
        }
        if (key == key_enter && choice == 1) return Next::race;
        if (key == key_enter && choice == 4) {
            m.exit_program();
            return Next::exit;
        }
        if (key == key_enter && choice == 2) return Next::instructions;
        if (key == key_enter && choice == 3) return Next::about;
        // Up from 1 gives 0 and wraps to 4; down from 4 gives 5 and wraps to 1. This must precede
        // the redraw.
        if (choice == 0) choice = 4;
        if (choice == 5) choice = 1;
        draw_highlight(m, choice, 11);
    }
}

} // namespace rr
