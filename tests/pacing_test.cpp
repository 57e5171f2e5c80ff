#include <gtest/gtest.h>

#include <chrono>

#include "hosts/input/pad_repeat.hpp"
#include "hosts/pacing/pass_pacer.hpp"

namespace rr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The pacer driven as a host drives it. Times are in ticks since the first pass; a row of
// several calls steps `now` and the tick answered by `step` each call.
TEST(PassPacer, SleepsThroughQuietPassesAndRunsThemOnWaking) {
    using Kind = PassPacer::Wait::Kind;
    enum class Call { next, woke, asked, restart };
    struct Step {
        int calls;
        double now, now_step;
        Call call;
        bool quiet;
        Kind kind;
        double until, until_step;
        const char* what;
    };
    constexpr double sleep = 15; // ticks in an idle sleep
    const Step steps[] = {
        {1, 0, 0, Call::next, true, Kind::tick, 0, 0, "the first pass starts the ticks"},
        {1, 0.5, 0, Call::next, false, Kind::tick, 1, 0, "a pass that shows something"},
        {59, 1.5, 1, Call::next, true, Kind::tick, 2, 1, "59 quiet passes are not yet idle"},
        {1, 60.5, 0, Call::next, true, Kind::idle, 61 + sleep, 0, "the 60th is"},
        {1, 76, 0, Call::woke, false, Kind::slept_through, 61, 0, "woken by the time"},
        {15, 76, 0, Call::next, true, Kind::slept_through, 62, 1, "the ticks slept through run"},
        {1, 76, 0, Call::next, true, Kind::idle, 77 + sleep, 0, "caught up, still quiet"},
        {1, 76.5, 0, Call::woke, false, Kind::tick, 77, 0, "input before its tick: wait for it"},
        {1, 77, 0, Call::next, false, Kind::tick, 78, 0, "a key given: not idle"},
        {59, 78, 1, Call::next, true, Kind::tick, 79, 1, "quiet again"},
        {1, 137, 0, Call::next, true, Kind::idle, 138 + sleep, 0, "idle again"},
        {1, 145.5, 0, Call::woke, false, Kind::slept_through, 138, 0, "input after the tick"},
        {7, 145.5, 0, Call::next, false, Kind::slept_through, 139, 1, "the key waits..."},
        {1, 145.5, 0, Call::next, false, Kind::tick, 146, 0, "...for the first tick after it"},
        {1, 150, 0, Call::next, false, Kind::tick, 150, 0, "fallen behind: afresh, no burst"},
        {1, 150.5, 0, Call::next, false, Kind::tick, 151, 0, "then a tick at a time"},
        {59, 151.5, 1, Call::next, true, Kind::tick, 152, 1, "quiet again"},
        {1, 211.2, 0, Call::next, true, Kind::tick, 211, 0, "a quiet pass late for its tick"},
        {1, 211.5, 0, Call::next, true, Kind::idle, 212 + sleep, 0, "idle once on time"},
        {1, 213, 0, Call::woke, false, Kind::slept_through, 212, 0, "woken by input"},
        {1, 213, 0, Call::next, false, Kind::slept_through, 213, 0, "the ticks slept through"},
        {1, 213, 0, Call::next, false, Kind::tick, 214, 0, "the key at the tick after it"},
        {59, 214, 1, Call::next, true, Kind::tick, 215, 1, "quiet again"},
        {1, 273, 0, Call::next, true, Kind::idle, 274 + sleep, 0, "idle again"},
        {1, 300, 0, Call::woke, false, Kind::slept_through, 274, 0, "woken late by a pause"},
        {1, 300, 0, Call::restart, false, Kind::tick, 0, 0, "the pause ends"},
        {1, 300, 0, Call::next, true, Kind::tick, 300, 0, "afresh: none run for the pause"},
        {58, 300.5, 1, Call::next, true, Kind::tick, 301, 1, "quiet again"},
        {1, 358, 0, Call::asked, false, Kind::tick, 0, 0, "the game asks for the time"},
        {1, 358.5, 0, Call::next, true, Kind::tick, 359, 0, "so its pass is not quiet"},
        {59, 359.5, 1, Call::next, true, Kind::tick, 360, 1, "quiet again"},
        {1, 418.5, 0, Call::next, true, Kind::idle, 419 + sleep, 0, "idle a second after it"},
    };
    const auto t0 = Clock::time_point{} + 1h;
    const auto at = [&](double ticks) {
        return t0 + std::chrono::nanoseconds(static_cast<std::int64_t>(ticks * 1e9 / 60));
    };
    PassPacer pacer;
    for (const Step& step : steps)
        for (int i = 0; i < step.calls; ++i) {
            SCOPED_TRACE(testing::Message() << step.what << ", call " << i);
            const auto now = at(step.now + i * step.now_step);
            if (step.call == Call::asked) {
                pacer.asked();
                continue;
            }
            if (step.call == Call::restart) {
                pacer.restart();
                continue;
            }
            const PassPacer::Wait wait =
                step.call == Call::next ? pacer.next(now, step.quiet) : pacer.woke(now);
            EXPECT_EQ(wait.kind, step.kind);
            const auto until = at(step.until + i * step.until_step);
            EXPECT_LE(std::chrono::abs(wait.until - until), 1us);
        }
}

TEST(SdlPadRepeat, HeldDirectionRepeatsAfterADelayAtASteadyRate) {
    PadRepeat repeat;
    const auto t0 = Clock::time_point{} + 1h;
    repeat.press(key_up, t0);
    EXPECT_EQ(repeat.due(t0 + 499ms), std::nullopt);
    EXPECT_EQ(repeat.due(t0 + 500ms), key_up);
    EXPECT_EQ(repeat.due(t0 + 510ms), std::nullopt);
    EXPECT_EQ(repeat.due(t0 + 534ms), key_up);
    // After a stall, one repeat and then the steady rate again, not a burst.
    EXPECT_EQ(repeat.due(t0 + 2s), key_up);
    EXPECT_EQ(repeat.due(t0 + 2s + 1ms), std::nullopt);
    EXPECT_EQ(repeat.due(t0 + 2s + 34ms), key_up);
    repeat.release(key_up);
    EXPECT_EQ(repeat.due(t0 + 3s), std::nullopt);
}

TEST(SdlPadRepeat, TheDirectionPressedLastRepeats) {
    PadRepeat repeat;
    const auto t0 = Clock::time_point{} + 1h;
    repeat.press(key_left, t0);
    repeat.press(key_down, t0 + 100ms);
    repeat.release(key_left); // no longer the one repeating
    EXPECT_EQ(repeat.due(t0 + 600ms), key_down);
    repeat.release(key_down);
    EXPECT_EQ(repeat.due(t0 + 1s), std::nullopt);
}

} // namespace
} // namespace rr
