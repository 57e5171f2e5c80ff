/*
 * Checks the screens that follow a won and a lost race, by pixel, palette, text and sound. Drawing
 * tests stop the screen at a chosen frame through draw and then read what stands on the rig. The
 * tests of how a screen ends call it directly with a key scripted in advance, and compare the
 * frame it returns at with the summed length of its tones. The star test replays the machine's
 * random numbers from a copy taken before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "race_support.hpp"

namespace rr {
namespace {

using test::RaceRig;

// A race just won: the race's palette and text colour, one minute and 5.5 s on the clock.
struct WinRig : RaceRig {
    WinRig() {
        prepare_race(game);
        m.set_text_colour(6);
        game.race.minutes = 1;
        // The race stores when its minute began, not the seconds elapsed, so 5.5 s on the clock
        // means a start 5.5 s ago.
        game.race.minute_start = m.clock_seconds() - 5.5f;
    }
};

// Runs `screen` until `frame` (the first is inside the tune) and leaves it there.
template <typename Screen>
void draw(RaceRig& rig, Screen screen, std::int64_t frame = 1) {
    // The stop arrives as an exception thrown out of the running screen; swallowing it leaves
    // screen, palette and tones as they were at that frame.
    rig.stop_at_frame(frame);
    try {
        screen(rig.game);
    } catch (const test::Stop&) {
    }
}

// Silences count too: they are tones of 0 Hz with a length, and the lose screen plays nothing
// else.
double tune_seconds(const RaceRig& rig) {
    double total = 0;
    for (const auto& tone : rig.host.tones()) total += tone.seconds;
    return total;
}

TEST(WinScreen, FlagIsAChequerboardWithThePoleOverItsLeftColumn) {
    WinRig rig;
    draw(rig, show_win_screen);
    const struct {
        int x, y;
        // Squares are 50 pixels wide from (100, 50). A shared edge belongs to the square right of
        // it or below it: x = 149 is still column 0, x = 150 already column 1. The last square
        // keeps its far corner, (500, 300).
        std::uint8_t colour;
    } cases[] = {
        {125, 75, 0},   {175, 75, 15}, {125, 125, 15}, {475, 275, 15}, {500, 300, 15},
        {149, 99, 0},   {150, 99, 15}, {149, 100, 15}, {450, 50, 15},  {449, 50, 0},
        {149, 125, 15}, {150, 125, 0}, {149, 175, 0},  {150, 175, 15}, // shared edges
        {100, 75, 7},   {95, 440, 7},  {90, 50, 7},    {100, 450, 7},  {101, 75, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(rig.px(c.x, c.y), c.colour) << c.x << "," << c.y;
    // Square (i, j) is black when i + j is even.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(rig.px(125 + 50 * i, 75 + 50 * j), (i + j) % 2 ? 15 : 0) << i << "," << j;
}

TEST(WinScreen, FourThousandStarsInTheSkyAndAGreenHillBelowItsArc) {
    WinRig rig;
    // A copy, taken before the screen draws, so that it yields the same numbers without moving the
    // machine's own generator.
    Random stars = rig.m.random();
    draw(rig, show_win_screen);
    std::map<std::pair<int, int>, int> last_star;
    // The order of the draws matters: x, y, then colour, three numbers a star. A later star on the
    // same pixel replaces the earlier one, as on the screen. Colours run from 1 to 15, and a star
    // of colour 1 cannot be told from the sky.
    for (int star = 0; star < 4000; ++star) {
        const int x = static_cast<int>(std::floor(640 * stars.unit()));
        const int y = static_cast<int>(std::floor(480 * stars.unit()));
        last_star[{x, y}] = static_cast<int>(std::floor(15 * stars.unit())) + 1;
    }
    // Equal states show that the screen used up just the numbers the replay did, 12000 of them.
    EXPECT_EQ(rig.m.random().state(), stars.state());
    auto sky = [&](int x, int y) {
        const auto it = last_star.find({x, y});
        return it == last_star.end() ? 1 : it->second;
    };
    // Above the hill, outside flag and pole, every pixel is the sky or its last star.
    int wrong = 0;
    for (int y = 0; y < 305; ++y)
        for (int x = 0; x < 640; ++x) {
            // The mask is a plain rectangle round pole and flag, so the strip under the flag is
            // left out as well.
            const bool flag = x >= 90 && x <= 500 && y >= 50;
            if (!flag) wrong += rig.px(x, y) != sky(x, y);
        }
    EXPECT_EQ(wrong, 0);
    const struct {
        int x, y;
        bool hill;
    } cases[] = {
        {200, 311, true},  {320, 320, true},  {0, 330, true},    {0, 479, true},
        {200, 479, true},  {500, 450, true},  {639, 400, true},  {200, 309, false},
        {0, 310, false},   {639, 370, false}, {500, 475, false}, {639, 430, false},
        {639, 479, false}, {600, 479, false}, // below the lower arc, which crosses the corner
    };
    // Points off the hill are compared with the replayed sky, since a star may have landed on
    // them.
    for (const auto& c : cases)
        EXPECT_EQ(rig.px(c.x, c.y), c.hill ? 2 : sky(c.x, c.y)) << c.x << "," << c.y;
}

TEST(WinScreen, CongratulatesInTheRaceTextColourAndShowsTheTime) {
    const struct {
        double time_of_day;
        float minutes, seconds;
        const char* shown;
    } cases[] = {
        {43200, 1, 5.5f, "  1: 5.50 "},
        {43200, 1, 60.4f, "  2: 0.40 "}, // a minute passed since the race's last pass
        {100, 0, 59.996f, "  1: 0.00 "}, // carried once rounded
        {10, 3, 20, "  3:20.00 "},       // the minute began before midnight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        WinRig rig;
        rig.host.set_time_of_day(c.time_of_day);
        double start = rig.m.clock_seconds() - static_cast<double>(c.seconds);
        // At 10 s past midnight, 20 s ago is -10, which becomes 86390 on the previous day's clock.
        if (start < 0) start += 86400;
        rig.game.race.minutes = c.minutes;
        rig.game.race.minute_start = static_cast<float>(start);
        draw(rig, show_win_screen);
        EXPECT_TRUE(test::shows_text(rig, 24, 30, "!CONGRADULATIONS!", 6));
        EXPECT_TRUE(test::shows_text(rig, 25, 30, "^^^^!YOU WON!^^^^", 6));
        EXPECT_TRUE(test::shows_text(rig, 26, 30, "  Your time is   ", 6));
        EXPECT_TRUE(test::shows_text(rig, 27, 33, c.shown, 6));
        EXPECT_EQ(rig.palette()[6], test::brick_face);
        EXPECT_EQ(rig.game.race.minutes, c.minutes); // shown, not counted
    }
}

// The key typed at frame 10 has to wait in the buffer until the tune is over, and be taken from it
// then.
TEST(WinScreen, AKeyTypedDuringTheTuneEndsTheScreenOnlyAfterIt) {
    WinRig rig;
    rig.host.press_at(10, KeyCode::ascii('x'));
    EXPECT_EQ(show_win_screen(rig.game), Next::title);
    const double seconds = tune_seconds(rig);
    EXPECT_NEAR(seconds, 5.97, 0.01);
    int notes = 0;
    // Rests are tones of 0 Hz and are not notes.
    for (const auto& tone : rig.host.tones()) notes += tone.hz > 0;
    EXPECT_EQ(notes, 28);
    // The tune's length in sixtieths, rounded up, and one frame more: 5.97 s is 358.2 frames, so
    // the screen returns at frame 360.
    EXPECT_EQ(rig.host.frame(), std::ceil(seconds * 60) + 1);
    EXPECT_EQ(rig.m.keys().size(), 0u);
    // The bevel colours are in the palette after the return; the lose screen, by contrast, puts
    // the default palette back.
    EXPECT_EQ(rig.palette()[5], test::light_bevel);
    EXPECT_EQ(rig.palette()[13], test::dark_bevel);

    WinRig waiting;
    // With no key typed the screen must still be waiting long after the tune, until the frame
    // limit ends it.
    waiting.host.set_frame_limit(2000);
    EXPECT_THROW(show_win_screen(waiting.game), QuitRequested);
}

TEST(LoseScreen, TurnsDarkRedWithOneLightCyanLine) {
    RaceRig rig;
    prepare_race(rig.game);
    draw(rig, show_lose_screen);
    // The red comes from redefining colour 0, so the pixels themselves stay 0, as the count below
    // relies on.
    EXPECT_EQ(rig.palette()[0], (Rgb6{30, 0, 0}));
    EXPECT_EQ(rig.palette()[6], test::brick_face);
    EXPECT_TRUE(test::shows_text(rig, 10, 30, "SORRY, YOU LOSE", 11));
    int elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Text cells are 8 by 16 pixels: row 10 starts at y = 144, column 30 at x = 232, and
            // 15 letters end at x = 351.
            const bool line = y >= 144 && y <= 159 && x >= 232 && x <= 351;
            if (!line) elsewhere += rig.px(x, y) != 0;
        }
    EXPECT_EQ(elsewhere, 0);
    // Still dark red while it waits for the key, once the silence is over.
    RaceRig waiting;
    // Frame 300 is past the silence, which lasts about 248 frames.
    draw(waiting, show_lose_screen, 300);
    EXPECT_EQ(waiting.palette()[0], (Rgb6{30, 0, 0}));
}

TEST(LoseScreen, WaitsOutFourSecondsOfSilenceAndAKeyThenResetsThePalette) {
    RaceRig rig;
    prepare_race(rig.game);
    rig.host.press_at(10, KeyCode::ascii('x'));
    EXPECT_EQ(show_lose_screen(rig.game), Next::title);
    const double seconds = tune_seconds(rig);
    EXPECT_NEAR(seconds, 4.12, 0.01);
    for (const auto& tone : rig.host.tones()) EXPECT_EQ(tone.hz, 0);
    EXPECT_EQ(rig.host.frame(), std::ceil(seconds * 60) + 1);
    EXPECT_EQ(rig.palette(), default_palette());
}

} // namespace
} // namespace rr
