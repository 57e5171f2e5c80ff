#include "hosts/pacing/frame_clock.hpp"

namespace rr {

FrameClock::Clock::time_point FrameClock::tick_time(std::int64_t n) const {
    // Counted from the start, so the ticks never drift by rounding a period.
    return start_ + std::chrono::nanoseconds(n * 1'000'000'000 / rate);
}

FrameClock::Clock::time_point FrameClock::next_tick(Clock::time_point now, bool run_missed) {
    if (ticks_ < 0 || (!run_missed && now > tick_time(ticks_ + 2))) {
        start_ = now;
        ticks_ = 0;
        return now;
    }
    ++ticks_;
    return tick_time(ticks_);
}

} // namespace rr
