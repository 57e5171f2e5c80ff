#include <cmath>

#include "race/race.hpp"
#include "race/race_clock.hpp"

namespace rr {

namespace {

// How a pass of the race ends.
enum class PassEnd { next_pass, next_row, lost, abandoned };

// What counting a new row finds: a row to race, or the hundredth row, which wins the race.
enum class RowStart { racing, won };

// What one key does to the race: nothing or a move, or Esc, which gives the race up.
enum class KeyTaken { racing, esc };

// Counts a new row and, unless it is the hundredth, picks its five lanes.
RowStart start_row(Game& game) {
    Machine& m = game.m;
    RaceState& race = game.race;
    race.rows_passed = race.rows_passed + 1;
    if (race.rows_passed == 100) return RowStart::won;
    fill_gauge_bar(m, finish_gauge, race.rows_passed);
    m.seed_random(m.clock_seconds());
    for (float& col : race.brick_col) col = std::floor(lanes * m.random_unit());
    return RowStart::racing;
}

// Shows the race time, then counts a minute once more than 60 s have passed since the
// current one began. The next minute begins exactly 60 s later, so no time is lost.
void run_clock(Game& game) {
    Machine& m = game.m;
    RaceState& race = game.race;
    m.locate(clock_row, clock_column);
    print_race_time(game);
    if (seconds_since(race.minute_start, m.clock_seconds()) > 60) {
        race.minutes = race.minutes + 1;
        race.minute_start = minute_after(race.minute_start);
    }
}

// Three net presses of up or down make a speed step; the SPEED bar follows the new speed.
void apply_throttle(Machine& m, RaceState& race) {
    if (race.throttle_count == 3) {
        race.throttle_count = 0;
        race.speed = race.speed + 1;
        fill_gauge_bar(m, speed_gauge, race.speed);
    }
    if (race.throttle_count == -3) {
        race.throttle_count = 0;
        // The panel's colour one step past the old bar's end, which also clears a bar left
        // one step past the top speed.
        m.fill_box(speed_gauge.bar_x, bar_top, speed_gauge.bar_end(race.speed + 1), bar_bottom, 8);
        race.speed = race.speed - 1;
        fill_gauge_bar(m, speed_gauge, race.speed);
    }
}

// Acts on one key: the arrows erase the car and move it a lane or count a press of the
// throttle.
KeyTaken take_key(Machine& m, RaceState& race) {
    const KeyCode key = m.poll_key();
    if (key == key_right) {
        m.fill_box(race.car_x, car_top, race.car_x + lane_width, right_move_bottom, field_colour);
        race.car_x = race.car_x + lane_width;
    }
    if (key == key_left) {
        m.fill_box(race.car_x + lane_width, car_top, race.car_x, left_move_bottom, field_colour);
        race.car_x = race.car_x - lane_width;
    }
    if (key == key_up) race.throttle_count = race.throttle_count + 1;
    if (key == key_down) race.throttle_count = race.throttle_count - 1;
    return key == key_esc ? KeyTaken::esc : KeyTaken::racing;
}

// One pass: the clock, the slide, the speed, then the bricks, one key and the car. The
// bricks are never erased while they slide: the field-coloured top of each block covers
// the previous image.
PassEnd race_pass(Game& game) {
    Machine& m = game.m;
    RaceState& race = game.race;
    run_clock(game);
    race.row_y = race.row_y + race.speed;
    if (race.speed >= race.max_speed) race.speed = race.max_speed;
    if (race.speed <= race.min_speed) race.speed = race.min_speed;
    apply_throttle(m, race);
    // The row has slid past the car: wipe what is left of it.
    if (race.row_y > last_row_y) {
        m.fill_box(0, race.row_y + row_top, 640, race.row_y + row_end_wipe, field_colour);
        race.row_y = 0;
        return PassEnd::next_row;
    }
    for (const float col : race.brick_col)
        m.put_block(lane_width * col, race.row_y + row_top, game.brick_sprite);
    if (take_key(m, race) == KeyTaken::esc) return PassEnd::abandoned;
    if (race.car_x < 0) race.car_x = 0;
    if (race.car_x > last_car_x) race.car_x = last_car_x;
    // The pixel just above the middle of the car is field colour unless a brick is there.
    if (m.read_pixel(race.car_x + probe_dx, probe_y) == field_colour) {
        m.put_block(race.car_x, car_top, game.car_sprite);
        return PassEnd::next_pass;
    }
    // A hit: a tone, the whole row wiped and one more damage.
    m.sound_tone(100, 10);
    m.fill_box(0, race.row_y + row_top, 640, race.row_y + hit_wipe, field_colour);
    race.damage = race.damage + 1;
    fill_gauge_bar(m, damage_gauge, race.damage);
    if (race.damage == 5) return PassEnd::lost;
    race.row_y = 0;
    return PassEnd::next_row;
}

} // namespace

RaceOutcome run_race(Game& game) {
    while (start_row(game) == RowStart::racing) {
        PassEnd end = race_pass(game);
        while (end == PassEnd::next_pass) end = race_pass(game);
        if (end == PassEnd::lost) return RaceOutcome::lost;
        if (end == PassEnd::abandoned) return RaceOutcome::abandoned;
    }
    return RaceOutcome::won;
}

} // namespace rr
