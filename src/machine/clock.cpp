/*
 * Cuts a time of day to whole clock ticks: 1.0 s is 18.2 ticks, floored to 18, giving 0.99.
 */
#include "machine/clock.hpp"

#include <cmath>

namespace rr {

float clock_from_time_of_day(double seconds_since_midnight) {
    constexpr double ticks_per_second = 1193180.0 / 65536.0;
    const double ticks = std::floor(seconds_since_midnight * ticks_per_second);
    const double hundredths = std::round(ticks / ticks_per_second * 100.0);
    return static_cast<float>(hundredths / 100.0);
}

} // namespace rr
