#include "hosts/pacing/pass_pacer.hpp"

#include <algorithm>

namespace rr {

PassPacer::Wait PassPacer::next(Clock::time_point now, bool quiet) {
    quiet_ = quiet && !asked_ ? std::min(quiet_ + 1, still_passes) : 0;
    asked_ = false;
    tick_ = ticks_.next_tick(now, catching_up_);
    if (catching_up_ && tick_ <= now) return {Wait::Kind::slept_through, tick_};
    catching_up_ = false;
    // Fallen behind, the pass runs at its tick as any would, with the keys come meanwhile.
    if (quiet_ == still_passes && tick_ > now) return {Wait::Kind::idle, tick_ + idle_sleep};
    return {Wait::Kind::tick, tick_};
}

PassPacer::Wait PassPacer::woke(Clock::time_point now) {
    // Woken before the tick it slept for, by input: that pass takes the input at its tick.
    if (now < tick_) return {Wait::Kind::tick, tick_};
    catching_up_ = true;
    return {Wait::Kind::slept_through, tick_};
}

void PassPacer::restart() {
    catching_up_ = false;
    quiet_ = 0;
}

} // namespace rr
