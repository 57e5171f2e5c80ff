#include "race/race.hpp"

namespace rr {

namespace {

// The dashboard across the top: a light base with an outline, the dark inner panel, and
// the bottom and right strips of the base turned black for a bevel.
void draw_dashboard(Machine& m) {
    m.fill_box(0, 0, 640, 50, 7);
    m.draw_box(0, 0, 640, 50, 8);
    m.fill_box(10, 10, 630, 40, 8);
    m.draw_line(630, 10, 640, 0, 8);
    m.draw_line(10, 40, 0, 50, 8);
    m.flood_fill(230, 45, 0, 8);
}

void write_labels(Machine& m) {
    m.set_text_colour(10);
    m.locate(2, 3);
    m.print_text(" SPEED ");
    m.set_text_colour(12);
    m.locate(2, 26);
    m.print_text(" FINISH ");
    m.set_text_colour(6);
    m.locate(2, 62);
    m.print_text(" DAMAGE ");
}

} // namespace

// The green field, the dashboard with its three gauges, and the race's starting numbers.
// The race clock starts once the gauge frames are drawn; the text colour is left at 6 for it.
void draw_race_screen(Game& game) {
    Machine& m = game.m;
    RaceState& race = game.race;
    m.clear_screen();
    m.fill_box(0, 0, 640, 480, field_colour);
    race.speed = 3;
    race.max_speed = 10;
    race.min_speed = 1;
    race.throttle_count = 0;
    race.car_x = 320;
    draw_dashboard(m);
    m.draw_box(73, 17, 185, 29, 14);
    m.fill_box(74, 18, 74 + 10 * race.speed, 28, 1);
    m.draw_box(554, 17, 606, 29, 14);
    m.draw_box(265, 17, 367, 29, 14);
    race.minute_start = m.clock_seconds();
    write_labels(m);
}

} // namespace rr
