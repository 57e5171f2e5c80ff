#pragma once

#include "game/game.hpp"

namespace rr {

// The race clock reads the time of day, which returns to 0 at midnight.
inline constexpr float seconds_per_day = 86400;

// Seconds from one clock reading to a later one, across midnight too.
float seconds_since(float start, float now);

// The start of the race-clock minute after the one that began at `minute_start`.
float minute_after(float minute_start);

// What the race clock shows: whole minutes and the seconds below 60, both as printed.
struct ClockFace {
    float minutes;
    float seconds;
};

// Carries the whole minutes in `seconds`, rounded to hundredths as printed, into `minutes`.
ClockFace clock_face(float minutes, float seconds);

// Prints the race time at the cursor, as the dashboard and the win screen show it: the
// race's whole minutes and the seconds since the current minute began, read now. Gives
// what it printed.
ClockFace print_race_time(Game& game);

} // namespace rr
