#include "race/race_clock.hpp"

#include <cmath>

namespace rr {

// Readings are floats; their difference and sum are taken in double, where they are exact,
// so a new minute_start never lies beyond the reading that made the minute.

float seconds_since(float start, float now) {
    const double seconds = static_cast<double>(now) - static_cast<double>(start);
    return static_cast<float>(seconds < 0 ? seconds + seconds_per_day : seconds);
}

float minute_after(float minute_start) {
    const double next = static_cast<double>(minute_start) + 60;
    return static_cast<float>(next >= seconds_per_day ? next - seconds_per_day : next);
}

ClockFace clock_face(float minutes, float seconds) {
    const double hundredths = std::round(static_cast<double>(seconds) * 100);
    const double carried = std::floor(hundredths / 6000);
    return {minutes + static_cast<float>(carried),
            static_cast<float>((hundredths - carried * 6000) / 100)};
}

} // namespace rr
