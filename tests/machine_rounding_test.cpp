/*
 * Checks that drawing, text and sound calls round their float arguments before testing the range,
 * so the rounded value decides what is legal. One test expects values that round just outside to
 * throw, the other expects values that round just inside to work. The screen, the text position
 * and the headless host's tone list show what got through.
 */
#include <gtest/gtest.h>

#include <functional>

#include "hosts/headless/headless_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"

namespace rr {
namespace {

// A number is checked once rounded, halves away from zero: -0.5 is -1, below every range
// that starts at 0, however close it is to the edge.
TEST(MachineRounding, AHalfBelowTheLowEdgeRoundsOutOfTheRange) {
    HeadlessHost host;
    Machine m{host};
    m.set_screen_mode();
    // Column 0.49 rounds to 0, before the first column; -32768.5 and 32767.5 round to -32769 and
    // 32768, just past 16 bits.
    const std::function<void()> calls[] = {
        [&] { m.plot(1, 1, -0.5f); },          [&] { m.fill_box(0, 0, 5, 5, -0.5f); },
        [&] { m.set_text_colour(-0.5f); },     [&] { m.set_palette_entry(-0.5f, 0); },
        [&] { m.flood_fill(1, 1, 1, -0.5f); }, [&] { m.draw_ellipse(10, 10, -0.5f, 1); },
        [&] { m.locate(1, 0.49f); },           [&] { m.sound_tone(100, -0.5f); },
        [&] { m.plot(-32768.5f, 0, 1); },      [&] { m.plot(0, 32767.5f, 1); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_THROW(calls[i](), IllegalFunctionCall) << "call " << i;
    // A refused call must leave nothing behind: no palette entry changed, no tone sent.
    EXPECT_EQ(m.screen().palette(), default_palette());
    EXPECT_TRUE(host.tones().empty());
}

TEST(MachineRounding, NumbersThatRoundIntoTheRangeAreLegal) {
    HeadlessHost host;
    Machine m{host};
    m.set_screen_mode();
    // A ground of colour 7 makes the plotted 0 visible.
    m.fill_box(0, 0, 9, 9, 7);
    m.plot(1, 1, -0.49f);
    m.plot(2, 2, 15.49f);
    EXPECT_EQ(m.screen().at(1, 1), 0);
    EXPECT_EQ(m.screen().at(2, 2), 15);
    m.locate(0.5f, 80.49f);
    EXPECT_EQ(m.text().row(), 1);
    EXPECT_EQ(m.text().column(), 80);
    // Far off the screen, yet legal: these round to -32768 and 32767.
    m.plot(-32768.49f, 32767.49f, 1);
    m.sound_tone(36.5f, 0.5f);
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_EQ(host.tones()[0].hz, 37);
}

} // namespace
} // namespace rr
