#include "race/race.hpp"

namespace rr {

namespace {

// The brick, drawn with its origin at (10, 10): an outline, the face's outline and four
// corner diagonals that close off the bevels, then the bevels and the face filled.
void draw_brick(Machine& m) {
    m.draw_box(11, 11, 75, 75, 13);
    m.draw_box(26, 26, 60, 60, 13);
    m.draw_line(11, 11, 26, 26, 13);
    m.draw_line(75, 11, 60, 26, 13);
    m.draw_line(11, 75, 26, 60, 13);
    m.draw_line(75, 75, 60, 60, 13);
    m.flood_fill(42, 14, 5, 13);
    m.flood_fill(12, 43, 5, 13);
    m.flood_fill(42, 43, 6, 13);
    m.flood_fill(72, 43, 13, 13);
    m.flood_fill(42, 74, 13, 13);
}

// The car seen from above: axle bars, the body, a yellow square with a black disc, and
// the four wheels.
void draw_car(Machine& m, float car_x) {
    m.fill_box(car_x + 322, 208, car_x + 382, 211, 0);
    m.fill_box(car_x + 322, 252, car_x + 382, 255, 0);
    m.draw_ellipse(car_x + 352, 232, 31, 4, 2.2f);
    m.flood_fill(car_x + 352, 232, 4, 4);
    m.fill_box(car_x + 344, 232, car_x + 360, 248, 14);
    m.draw_ellipse(car_x + 352, 240, 6, 0);
    m.flood_fill(car_x + 352, 240, 0, 0);
    m.fill_box(car_x + 321, 201, car_x + 330, 219, 0);
    m.fill_box(car_x + 374, 201, car_x + 383, 219, 0);
    m.fill_box(car_x + 321, 245, car_x + 330, 263, 0);
    m.fill_box(car_x + 374, 245, car_x + 383, 263, 0);
}

} // namespace

// Draws the brick and the car on the field colour and captures them; the race shows
// them only by putting these two blocks.
void prepare_race(Game& game) {
    Machine& m = game.m;
    m.clear_screen();
    m.fill_box(0, 0, 640, 480, field_colour);
    m.set_palette_entry(5, packed_rgb(58, 35, 22));
    m.set_palette_entry(6, packed_rgb(63, 35, 0));
    m.set_palette_entry(13, packed_rgb(44, 20, 0));
    draw_brick(m);
    game.race.car_x = 0;
    draw_car(m, game.race.car_x);
    game.car_sprite = m.capture_block(321, 201, 383, 263);
    game.brick_sprite = m.capture_block(11, 0, 74, 76);
    game.race.damage = 0;
}

} // namespace rr
