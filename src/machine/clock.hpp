#pragma once

namespace rr {

// The time of day as the clock gives it: whole ticks of 65536/1193180 s since midnight,
// expressed in hundredths of a second.
float clock_from_time_of_day(double seconds_since_midnight);

} // namespace rr
