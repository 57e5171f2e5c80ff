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

void draw_gauge_frame(Machine& m, const Gauge& gauge) {
    const CornerBox& f = gauge.frame;
    m.draw_box(f.left, f.top, f.right, f.bottom, gauge_frame_colour);
}

void write_label(Machine& m, const Gauge& gauge) {
    m.set_text_colour(gauge.label_colour);
    m.locate(gauge_label_row, gauge.label_column);
    m.print_text(gauge.label);
}

} // namespace

void fill_gauge_bar(Machine& m, const Gauge& gauge, float value) {
    m.fill_box(gauge.bar_x, bar_top, gauge.bar_end(value), bar_bottom, gauge.bar_colour);
}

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
    race.car_x = start_car_x;
    draw_dashboard(m);
    draw_gauge_frame(m, speed_gauge);
    fill_gauge_bar(m, speed_gauge, race.speed);
    draw_gauge_frame(m, damage_gauge);
    draw_gauge_frame(m, finish_gauge);
    race.minute_start = m.clock_seconds();
    write_label(m, speed_gauge);
    write_label(m, finish_gauge);
    write_label(m, damage_gauge);
}

} // namespace rr
