/*
 * Checks the services a Machine offers on top of a HeadlessHost: random numbers, keys, the clock,
 * music, tones, the palette and the checking of arguments. The host supplies the time in frames of
 * a sixtieth of a second, so a test lets time pass with poll_key or with a call that waits, and
 * then reads host.frame() or steady_seconds(). What went to the speaker is read back from
 * host.tones().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "hosts/headless/headless_host.hpp"
#include "machine/clock.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"
#include "machine/music.hpp"

namespace rr {
namespace {

// No seed is given first, so a change to the starting state or to the step from one draw to the
// next shows up here.
TEST(Random, FirstValuesAreFixedAtStart) {
    Random random;
    EXPECT_FLOAT_EQ(random.unit(), 0.7055475f);
    EXPECT_FLOAT_EQ(random.unit(), 0.5334240f);
    EXPECT_FLOAT_EQ(random.unit(), 0.5795186f);
}

TEST(Random, SeedReplacesBitsEightToTwentyThree) {
    struct Case {
        double seed;
        int draws_before;
        // The state after seeding. The two halves of the double's high 32 bits, xored, give bits 8
        // to 23: 43200.5 has the high word 0x40E51810, and 0x40E5 xor 0x1810 is 0x58F5.
        std::uint32_t seeded;
        std::array<std::uint32_t, 3> next;
    };
    const Case cases[] = {
        {1.0, 0, 0x3FF000, {12832451, 1769082, 10292053}},
        {43200.5, 0, 0x58F500, {13418435, 273274, 13993045}},
        {-3.25, 1, 0xC00AC3, {1460858, 14362453, 10861764}}, // low byte kept from the draw
    };
    for (const auto& c : cases) {
        Random random;
        for (int i = 0; i < c.draws_before; ++i) random.unit();
        random.seed(c.seed);
        EXPECT_EQ(random.state(), c.seeded) << c.seed;
        // A draw is the 24-bit state over 2^24. A float holds 24 bits exactly, so the expected
        // quotient has no rounding of its own.
        for (auto s : c.next) EXPECT_FLOAT_EQ(random.unit(), s / 16777216.0f) << c.seed;
    }
}

TEST(KeyBuffer, KeepsOrderAndDropsBeyondFifteen) {
    KeyBuffer keys;
    // The sixteenth and seventeenth pushes return false and must leave the fifteen keys before
    // them untouched.
    for (char c = 'a'; c < 'a' + 17; ++c) EXPECT_EQ(keys.push(KeyCode::ascii(c)), c < 'a' + 15);
    for (char c = 'a'; c < 'a' + 15; ++c) EXPECT_EQ(keys.pop(), KeyCode::ascii(c));
    EXPECT_EQ(keys.pop(), key_none);
    // A buffer that has been filled and drained takes keys again.
    EXPECT_TRUE(keys.push(key_up));
    EXPECT_EQ(keys.pop(), key_up);
}

TEST(Machine, PollKeyGivesOneKeyPerFrameAndNeverWaits) {
    HeadlessHost host;
    Machine m{host};
    host.press_at(2, key_left);
    host.press_at(2, KeyCode::ascii('P'));
    // A poll lets one frame go by before it looks. The first ends at frame 1, too early; the
    // second finds both presses at frame 2 and leaves the P for the third.
    EXPECT_EQ(m.poll_key(), key_none);
    EXPECT_EQ(m.poll_key(), key_left);
    EXPECT_EQ(m.poll_key(), KeyCode::ascii('P'));
    EXPECT_EQ(m.poll_key(), key_none);
    EXPECT_EQ(host.frame(), 4);
}

TEST(Clock, AdvancesTickByTick) {
    // A tick is about 0.0549 s. The reading is a count of whole ticks rounded to hundredths, so
    // two ticks, 0.10985 s, give 0.11.
    constexpr double tick = 65536.0 / 1193180.0;
    struct Case {
        double time_of_day;
        float expected;
    };
    const Case cases[] = {
        {0.0, 0.0f},           {tick * 0.99, 0.0f}, {tick, 0.05f},
        {tick * 2, 0.11f},     {3600.0, 3599.98f}, // one hour is 65543.4 ticks: the last whole tick
        {86399.99, 86399.94f},                     // just before midnight
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(clock_from_time_of_day(c.time_of_day), c.expected) << c.time_of_day;
}

TEST(Clock, MachineReadsTheHostsTimeOfDayAndRestartsAtMidnight) {
    HeadlessHost host(86399.0);
    Machine m{host};
    // The reading can lag by one tick, 0.055 s, and rounding adds up to 0.005 s, which together
    // stay within 0.06.
    EXPECT_NEAR(m.clock_seconds(), 86399.0f, 0.06f);
    // 120 polls take two seconds, and 86401 wraps to 1.
    for (int i = 0; i < 120; ++i) m.poll_key();
    EXPECT_NEAR(m.clock_seconds(), 1.0f, 0.06f);
}

// Rests are in the list as tones of 0 Hz, so the sum is the length of the whole tune, silence
// included.
double total_seconds(const std::vector<HeadlessHost::Tone>& tones) {
    return std::accumulate(tones.begin(), tones.end(), 0.0,
                           [](double sum, const auto& t) { return sum + t.seconds; });
}

// A whole note lasts about 2.0597 s and length n takes 1/n of it; with no l given, n is 4. The
// first tune has 27 notes at l10 and one at l5: 27 * 0.20597 + 0.41194 = 5.973.
TEST(Music, TunesLastWhatTheirLengthsSay) {
    struct Case {
        const char* tune;
        double seconds;
        int notes;
    };
    const Case cases[] = {
        {"l10aggbggcggdggeggfgggabcdefgal5g", 5.973, 28},
        {"l1 p1 p1", 4.119, 0},
        {"C", 0.515, 1},
        {"l64p64", 0.0322, 0},
    };
    for (const auto& c : cases) {
        HeadlessHost host;
        Machine m{host};
        m.play_music(c.tune);
        EXPECT_NEAR(total_seconds(host.tones()), c.seconds, 0.001) << c.tune;
        const auto notes = std::count_if(host.tones().begin(), host.tones().end(),
                                         [](const auto& t) { return t.hz > 0; });
        EXPECT_EQ(notes, c.notes) << c.tune;
        // play_music returns at the first frame after the tune has ended.
        EXPECT_GE(host.steady_seconds(), c.seconds - 0.001) << c.tune;
        EXPECT_LT(host.steady_seconds(), c.seconds + 1.0 / 60) << c.tune;
    }
}

TEST(Music, NoteSoundsSevenEighthsThenRests) {
    const auto segments = parse_music("l2 E p8");
    ASSERT_EQ(segments.size(), 3u);
    // A half note is 600 units, 525 sounding and 75 silent. The p8 is a quarter of that, 150, and
    // stays a segment of its own instead of joining the note's rest.
    EXPECT_EQ(segments[0], (ToneSegment{1319, 525}));
    EXPECT_EQ(segments[1], (ToneSegment{0, 75}));
    EXPECT_EQ(segments[2], (ToneSegment{0, 150}));
    // The octave runs from c up to b, so a and b lie above g, not below c.
    const char letters[] = "cdefgab";
    const double hz[] = {1047, 1175, 1319, 1397, 1568, 1760, 1976};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(parse_music(std::string(1, letters[i]))[0].hz, hz[i]);
}

// Lengths run from 1 to 64, p must be given one, and a length directly after a note is refused.
TEST(Music, RejectsWhatTheNotationDoesNotDefine) {
    for (const char* tune :
         {"l0a", "l65a", "p", "p0", "lx", "h", "a#", "o4c", "t120c", "c4", "l10,a"})
        EXPECT_THROW(parse_music(tune), IllegalFunctionCall) << tune;
    // Capitals and spaces are accepted, and so are both ends of the length range.
    EXPECT_NO_THROW(parse_music(" L64 P1 g "));
}

TEST(Sound, ToneRunsOnAndASecondToneWaitsForIt) {
    HeadlessHost host;
    Machine m{host};
    m.sound_tone(100, 10);
    EXPECT_EQ(host.frame(), 0); // returns at once
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_EQ(host.tones()[0].hz, 100);
    EXPECT_NEAR(host.tones()[0].seconds, 0.5664, 0.0005);
    // The wait ends on a whole frame: 0.5664 s is just under 34 frames, so the second tone starts
    // at about 0.5667 s.
    m.sound_tone(200, 1);
    EXPECT_GE(host.steady_seconds(), 0.5664); // waited for the first tone to end
    EXPECT_LT(host.steady_seconds(), 0.5664 + 1.0 / 60);
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_GE(host.tones()[1].start, 0.5664);
}

TEST(Sound, KeysTypedWhileWaitingStayBuffered) {
    HeadlessHost host;
    Machine m{host};
    host.press_at(5, key_enter);
    // The rest lasts about 124 frames, so the press at frame 5 falls inside the wait and has to be
    // put in the buffer, not lost.
    m.play_music("l1 p1");
    EXPECT_EQ(m.poll_key(), key_enter);
}

TEST(Machine, OutOfRangeValuesAreIllegalFunctionCalls) {
    HeadlessHost host;
    Machine m{host};
    m.set_screen_mode();
    // Both corners belong to the block, which makes it 10 by 10. On a screen of 640 by 480 the
    // last place it fits is 630, 470.
    const Sprite block = m.capture_block(0, 0, 9, 9);
    const std::function<void()> calls[] = {
        [&] { m.plot(1, 1, 16); },
        [&] { m.plot(1, 1, -1); },
        [&] { m.fill_box(0, 0, 5, 5, 16); },
        [&] { m.draw_line(0, 0, 5, 5, 99); },
        [&] { m.draw_box(0, 0, 5, 5, 16); },
        [&] { m.draw_ellipse(10, 10, 5, 16); },
        [&] { m.draw_ellipse(10, 10, -5, 1); },
        [&] { m.flood_fill(1, 1, 16, 1); },
        [&] { m.flood_fill(1, 1, 1, 16); },
        [&] { m.set_text_colour(16); },
        [&] { m.set_palette_entry(16, 0); },
        [&] { m.set_palette_entry(0, packed_rgb(64, 0, 0)); },
        [&] { m.set_palette_entry(0, packed_rgb(0, 64, 0)); },
        [&] { m.set_palette_entry(0, packed_rgb(0, 0, 64)); },
        [&] { m.set_palette_entry(0, -1); },
        [&] { m.locate(0, 1); },
        [&] { m.locate(31, 1); },
        [&] { m.locate(1, 81); },
        [&] { m.tab_to(81); },
        [&] { m.put_block(631, 0, block); },
        [&] { m.put_block(0, 471, block); },
        [&] { m.put_block(-1, 0, block); },
        [&] { m.capture_block(0, 0, 640, 10); },
        [&] { m.capture_block(-1, 0, 10, 10); },
        [&] { m.sound_tone(36, 1); },
        [&] { m.sound_tone(100, -1); },
        [&] { m.play_music("l99c"); },
        [&] { m.plot(1e9f, 0, 1); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_THROW(calls[i](), IllegalFunctionCall) << "call " << i;
    // The edges of each range are legal.
    m.plot(-5, 700, 15);
    m.set_palette_entry(15, packed_rgb(63, 63, 63));
    m.locate(30, 80);
    m.put_block(630, 470, block);
    // Reading a pixel outside the screen is no error and gives -1.
    EXPECT_EQ(m.read_pixel(640, 0), -1);
    EXPECT_EQ(m.read_pixel(0, -1), -1);
}

TEST(Machine, PaletteEntryUnpacksBlueGreenRed) {
    HeadlessHost host;
    Machine m{host};
    m.set_screen_mode();
    // 58 + 35 * 256 + 22 * 65536 = 1450810, so red is the low byte and blue the high one.
    EXPECT_EQ(packed_rgb(58, 35, 22), 1450810);
    m.set_palette_entry(5, 1450810);
    EXPECT_EQ(m.screen().palette()[5], (Rgb6{58, 35, 22}));
    m.reset_palette();
    EXPECT_EQ(m.screen().palette()[5], (Rgb6{42, 0, 42}));
}

TEST(Machine, ExitProgramSilencesTheSpeaker) {
    HeadlessHost host;
    Machine m{host};
    // This tone would last more than five seconds, so the frame count of 0 at the end shows that
    // it was cut short.
    m.sound_tone(440, 100);
    m.exit_program();
    m.sound_tone(440, 1); // no wait: nothing is playing any more
    EXPECT_EQ(host.frame(), 0);
}

} // namespace
} // namespace rr
