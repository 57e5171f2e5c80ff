#pragma once

#include <chrono>

namespace rr {

// Seconds since midnight, local time, with the fraction of the current second.
double local_time_of_day(std::chrono::system_clock::time_point now);

} // namespace rr
