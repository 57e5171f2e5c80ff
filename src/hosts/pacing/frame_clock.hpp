#pragma once

#include <chrono>
#include <cstdint>

namespace rr {

// A steady 60 Hz tick, for a host that waits in its own way. When the caller has fallen more
// than a frame behind, the ticks start afresh from now instead of bursting.
class FrameClock {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int rate = 60;

    // The next tick, the first being now. With `run_missed`, the ticks fallen behind come
    // each in turn instead: the host slept through them on purpose and runs their frames back
    // to back.
    Clock::time_point next_tick(Clock::time_point now, bool run_missed = false);

  private:
    Clock::time_point tick_time(std::int64_t n) const;

    Clock::time_point start_{};
    std::int64_t ticks_ = -1; // ticks since start_; -1 before the first tick
};

} // namespace rr
