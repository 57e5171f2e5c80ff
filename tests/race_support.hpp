#pragma once

#include <gtest/gtest.h>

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

// True while the race screen's dashboard is showing.
inline bool on_race_screen(const Rig& rig) {
    return rig.px(0, 0) == 8 && rig.px(5, 5) == 7 && rig.px(320, 5) == 7 && rig.px(7, 45) == 0;
}

// Where a race's rows stand: as its first pass finds them, and as that pass leaves them.
struct RaceRows {
    float passed, y;
};
inline constexpr RaceRows before_first_pass{0, 0};
inline constexpr RaceRows after_first_pass{1, 3};

// The fields every race starts afresh, whatever an earlier race left in them; its minute
// starts at `clock`.
inline void expect_race_start(const RaceState& race, float clock, RaceRows rows) {
    const struct {
        const char* name;
        float value, start;
    } fields[] = {
        {"speed", race.speed, 3},
        {"max_speed", race.max_speed, 10},
        {"min_speed", race.min_speed, 1},
        {"throttle_count", race.throttle_count, 0},
        {"car_x", race.car_x, 320},
        {"damage", race.damage, 0},
        {"rows_passed", race.rows_passed, rows.passed},
        {"row_y", race.row_y, rows.y},
        {"minutes", race.minutes, 0},
        {"minute_start", race.minute_start, clock},
    };
    for (const auto& field : fields) EXPECT_EQ(field.value, field.start) << field.name;
}

// A rig with the values the title screen's restart point gives, to run the race or an
// outcome screen directly.
struct RaceRig : Rig {
    RaceRig() { set_restart_values(game); }

    // The race as its first pass finds it.
    void set_up() { start_race(); }

    // Runs the race. `driver` is called at every frame, which is every poll of the race
    // (and every frame that a tone waits out); the key it gives is the one that poll reads.
    // Gives nothing when the driver stopped the race by throwing Stop.
    std::optional<RaceOutcome> drive(std::function<KeyCode(RaceRig&)> driver) {
        type_each_frame([this, driver = std::move(driver)] { return driver(*this); });
        try {
            return run_race(game);
        } catch (const Stop&) {
        }
        return std::nullopt;
    }
};

} // namespace rr::test
