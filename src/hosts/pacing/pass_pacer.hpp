#pragma once

#include <chrono>

#include "hosts/pacing/frame_clock.hpp"

namespace rr {

// When a host runs the game's next pass: one a 60 Hz tick. A pass that changes nothing on the
// screen, makes no sound, reads no clock and leaves no key waiting and nothing held shows the
// player nothing. Once a second of such passes has gone by, the host may sleep through the
// ticks, up to a quarter of a second or until input comes, and then run the passes it slept
// through back to back: the game makes as many passes as ever and each key comes at the pass
// it would have come at, but the host wakes 4 times a second, not 60.
class PassPacer {
  public:
    using Clock = FrameClock::Clock;
    static constexpr int still_passes = FrameClock::rate;
    static constexpr std::chrono::milliseconds idle_sleep{250};

    struct Wait {
        enum class Kind {
            tick,         // sleep until the pass's tick; the pass takes the keys come meanwhile
            idle,         // sleep until then or until input comes, then ask woke()
            slept_through // a tick already gone: the pass runs at once, with no keys
        };
        Kind kind;
        Clock::time_point until;
    };

    // The pass being made asked for a tone, for silence or for the time: it is not quiet.
    void asked() { asked_ = true; }
    // The pass just made ended at `now`; `quiet`: it changed nothing on the screen and
    // nothing waits or is held.
    Wait next(Clock::time_point now, bool quiet);
    // An idle sleep ended at `now`, early or not.
    Wait woke(Clock::time_point now);
    // The game stood still (paused): the ticks start afresh, none run for the time it stood.
    void restart();

  private:
    FrameClock ticks_;
    Clock::time_point tick_{};
    int quiet_ = 0;
    bool asked_ = false;
    bool catching_up_ = false; // woken after the tick it slept for: the missed ticks run
};

} // namespace rr
