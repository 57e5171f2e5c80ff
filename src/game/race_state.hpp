#pragma once

#include <array>

namespace rr {

// The race's numbers, single-precision like every number of the game.
struct RaceState {
    float speed = 0;
    float max_speed = 0;
    float min_speed = 0;
    float throttle_count = 0;
    float car_x = 0;
    float row_y = 0;
    float rows_passed = 0;
    float damage = 0;
    std::array<float, 5> brick_col{};
    float minutes = 0;
    float minute_start = 0;
};

// The attribute of the race's green field. The race probes for it above the car: any other
// colour there is a brick.
inline constexpr float field_colour = 2;

enum class RaceOutcome { won, lost, abandoned };

} // namespace rr
