#include "race/race_clock.hpp"

#include <cmath>

namespace rr {

// Readings are floats; their difference and sum are taken in double, where they are exact,
// so a new minute_start never lies beyond the reading that made the minute.

float seconds_since(float start, float now) {
    const double seconds = static_cast<double>(now) - static_cast<double>(start);
    // A reading past midnight has started again from 0: the day is added back.
    return static_cast<float>(seconds < 0 ? seconds + seconds_per_day : seconds);
}

// A counted minute moves the start on by exactly 60 s, not to the reading that counted it,
// so the seconds past 60 stay in the next minute.
float minute_after(float minute_start) {
    const double next = static_cast<double>(minute_start) + 60;
    return static_cast<float>(next >= seconds_per_day ? next - seconds_per_day : next);
}

// The whole minutes are carried once the seconds are rounded as printed, so 59.996 s shows
// as one minute and 0.00 s, never as 60.00.
ClockFace clock_face(float minutes, float seconds) {
    const double hundredths = std::round(static_cast<double>(seconds) * 100);
    const double carried = std::floor(hundredths / 6000);
    return {minutes + static_cast<float>(carried),
            static_cast<float>((hundredths - carried * 6000) / 100)};
}

ClockFace print_race_time(Game& game) {
    const ClockFace face = clock_face(
        game.race.minutes, seconds_since(game.race.minute_start, game.m.clock_seconds()));
    game.m.print_formatted(game.time_format, face.minutes, face.seconds);
    return face;
}

} // namespace rr
