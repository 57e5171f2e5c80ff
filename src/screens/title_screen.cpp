/*
 * Draws the title picture from back to front, then stays in the menu until a choice is made. The
 * stars come first so that the ellipses and the text go over them.
 */
#include "game/stars.hpp"
#include "screens/screens.hpp"

namespace rr {

namespace {

// Each outline is drawn before its fill, which spreads from a point inside until it meets the
// outline's colour.
void draw_ellipses(Machine& m) {
    m.draw_ellipse(320, 240, 200, 10, 2.0f);
    m.flood_fill(320, 230, 10, 10);
    m.draw_ellipse(330, 250, 180, 2, 2.0f);
    m.flood_fill(330, 250, 2, 2);
}

// Rows 16 to 19 hold menu choices 1 to 4 in the order run_main_menu tests them, so the two must
// change together. Each text is 19 characters wide.
void write_title_and_menu(Machine& m) {
    m.set_text_colour(15);
    m.locate(14, 33);
    m.print_text("    ROADRUMBLER    ");
    m.set_text_colour(14);
    m.locate(15, 33);
    m.print_text("                   ");
    m.locate(16, 33);
    m.print_text("       PLAY        ");
    m.locate(17, 33);
    m.print_text("   INSTRUCTIONS    ");
    m.locate(18, 33);
    m.print_text("       ABOUT       ");
    m.locate(19, 33);
    m.print_text("       EXIT        ");
    m.locate(20, 33);
    m.print_text("                   ");
}

} // namespace

// The restart point: every return to the title screen comes through here.
Next show_title_screen(Game& game) {
    Machine& m = game.m;
    m.clear_screen();
    set_restart_values(game);
    plot_stars(m, 999); // the star counter runs from 1 while below 1000
    draw_ellipses(m);
    write_title_and_menu(m);
    m.draw_box(255, 207, 407, 320, 1);
    // Set before the menu starts, so every return to the title begins at PLAY.
    game.menu_choice = 1;
    return run_main_menu(game);
}

} // namespace rr
