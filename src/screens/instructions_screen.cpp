#include "screens/screens.hpp"

namespace rr {

namespace {

// One row of the controls table: the key in light green, what it does in light red.
void write_control(Machine& m, float row, const char* key, const char* action) {
    m.set_text_colour(10);
    m.locate(row, 20);
    m.print_text(key);
    m.set_text_colour(12);
    m.locate(row, 40);
    m.print_text(action);
}

} // namespace

Next show_instructions_screen(Game& game) {
    Machine& m = game.m;
    m.clear_screen();
    m.set_palette_entry(0, packed_rgb(24, 11, 38));
    m.set_text_colour(10);
    m.fill_box(200, 5, 380, 45, 7);
    m.draw_ellipse(290, 25, 100, 14, 0.2f);
    m.flood_fill(290, 25, 14, 14);
    m.locate(2, 27);
    m.print_text("I/N/S/T/R/U/C/T/I/N/S");
    m.locate(5, 28);
    m.set_text_colour(15);
    m.print_text("OBJECT OF THE GAME");
    m.locate(6, 29);
    m.set_text_colour(14);
    // The first line does not fit after column 29, so it starts row 7; the two full rows
    // take one line end each, and the paragraph ends on row 11.
    m.print_text("The object of the game is to finish the race with a minimum car damage. Every ");
    m.print_text(
        "time you hit a brick your car gets damaged. If the car gets too much damage you ");
    m.print_text(
        "lose. Try going fast so you can beat your time record while trying not to hit   ");
    m.print_text("the bricks. On the top of the play screen you see current car speed, relative");
    m.print_text("distance from start, the amount of damage, and timer.");
    m.print_text("");
    m.print_text("");
    m.set_text_colour(15);
    m.print_text("                                 CONTROLS");
    write_control(m, 16, "LEFT ARROW KEY", "MOVE CAR LEFT");
    write_control(m, 17, "RIGHT ARROW KEY", "MOVE CAR RIGHT");
    write_control(m, 18, "UP ARROW KEY", "SPEED UP");
    write_control(m, 19, "DOWN ARROW KEY", "SPEED DOWN");
    wait_for_key(m);
    m.reset_palette();
    return Next::title;
}

} // namespace rr
