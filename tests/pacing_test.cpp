#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "hosts/common/frame_clock.hpp"
#include "hosts/common/pad_repeat.hpp"

namespace rr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Lower bounds only: a sleep never ends early, but a busy machine may make it end late.
TEST(SdlFrameClock, WaitsAFrameAtATimeAndDoesNotBurstAfterAStall) {
    FrameClock clock;
    clock.wait();
    auto start = Clock::now();
    for (int i = 0; i < 12; ++i) clock.wait();
    EXPECT_GE(Clock::now() - start, 12 * 16ms);

    std::this_thread::sleep_for(100ms);
    start = Clock::now();
    for (int i = 0; i < 4; ++i) clock.wait();
    // The first wait starts the clock afresh; the three after it each wait a frame.
    EXPECT_GE(Clock::now() - start, 3 * 16ms);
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
