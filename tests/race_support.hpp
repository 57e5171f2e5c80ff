#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "race/race.hpp"
#include "screen_reading.hpp"
#include "test_support.hpp"

namespace rr::test {

// The race's colours, as the preparation sets them.
inline constexpr Rgb6 light_bevel{58, 35, 22};
inline constexpr Rgb6 brick_face{63, 35, 0};
inline constexpr Rgb6 dark_bevel{44, 20, 0};

inline bool is_brick_colour(std::uint8_t c) {
    return c == 5 || c == 6 || c == 13;
}

// Reads `count` cells of clock text (digits, blank, colon, point, percent); a cell that
// holds none of them reads as '?'.
inline std::string read_clock_text(const Rig& rig, int row, int column, int count,
                                   std::uint8_t colour) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char found = '?';
        for (char c : std::string_view(" 0123456789:.%"))
            if (cell_shows(rig, row, column + i, static_cast<unsigned char>(c), colour)) {
                found = c;
                break;
            }
        text += found;
    }
    return text;
}

inline int lane_of(const RaceState& race) {
    return static_cast<int>(race.car_x) / 64;
}

inline bool has_brick(const RaceState& race, int lane) {
    return std::find(race.brick_col.begin(), race.brick_col.end(), static_cast<float>(lane)) !=
           race.brick_col.end();
}

// The arrow that moves the car one lane toward `lane`, or no key when it is there.
inline KeyCode toward(const RaceState& race, int lane) {
    if (lane_of(race) < lane) return key_right;
    if (lane_of(race) > lane) return key_left;
    return key_none;
}

// The lane nearest the car with no brick of the current row.
inline int free_lane(const RaceState& race) {
    for (int d = 0; d < 10; ++d)
        for (int lane : {lane_of(race) - d, lane_of(race) + d})
            if (lane >= 0 && lane < 10 && !has_brick(race, lane)) return lane;
    return lane_of(race);
}

// Keeps the car out of the bricks' way, or drives it into the first brick's lane.
inline KeyCode dodge(const RaceState& race) {
    return toward(race, free_lane(race));
}
inline KeyCode seek(const RaceState& race) {
    return toward(race, static_cast<int>(race.brick_col[0]));
}

// True while the race screen's dashboard is showing.
inline bool on_race_screen(const Rig& rig) {
    return rig.px(0, 0) == 8 && rig.px(5, 5) == 7 && rig.px(320, 5) == 7 && rig.px(7, 45) == 0;
}

// A rig with the values the title screen's restart point gives, to run the race directly.
struct RaceRig : Rig {
    RaceRig() {
        game.race.minutes = 0;
        game.race.row_y = 0;
        game.race.rows_passed = 0;
        game.race.minute_start = m.clock_seconds();
        game.time_format = "###:##.## ";
        game.menu_choice = 1;
    }

    // The preparation and the race screen: the race as its first pass finds it.
    void set_up() {
        prepare_race(game);
        draw_race_screen(game);
    }

    // Runs the race. `driver` is called at every frame, which is every poll of the race
    // (and every frame that a tone waits out); the key it gives is the one that poll reads.
    // Gives nothing when the driver stopped the race by throwing Stop.
    std::optional<RaceOutcome> drive(std::function<KeyCode(RaceRig&)> driver) {
        host.on_frame([this, driver = std::move(driver)](std::int64_t) {
            const KeyCode key = driver(*this);
            if (!key.empty()) m.keys().push(key);
        });
        try {
            return run_race(game);
        } catch (const Stop&) {
        }
        return std::nullopt;
    }
};

} // namespace rr::test
