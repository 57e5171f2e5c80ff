#pragma once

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
