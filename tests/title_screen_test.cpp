/*
 * Runs the title screen on the headless rig up to the menu's first poll, then checks the pixels it
 * left, the state of the random generator and the race values it reset. The tests go through
 * draw_title, which leaves the screen by an exception thrown from the frame hook, so the rig can
 * be read or drawn on again afterwards. The exact star positions hold because a new rig starts its
 * generator at the same point each time.
 */
#include <gtest/gtest.h>

#include "screen_reading.hpp"
#include "screens/screens.hpp"
#include "test_support.hpp"

namespace rr {
namespace {

using test::Rig;
using test::shows_text;

// Draws the title screen and stops at the menu's first poll, before the highlight.
void draw_title(Rig& rig) {
    // The hook fires on frame 1 or any later one, so a second call on the same rig is stopped as
    // well.
    rig.stop_at_frame(1);
    try {
        show_title_screen(rig.game);
    } catch (const test::Stop&) {
    }
}

TEST(TitleScreen, StartsTheStarfieldFromTheFixedSequence) {
    Rig rig;
    draw_title(rig);
    EXPECT_EQ(rig.px(451, 256), 9);
    EXPECT_EQ(rig.px(185, 144), 12);
    EXPECT_EQ(rig.px(8, 365), 13);
    // 999 stars of three draws each.
    Random reference;
    // Equal states mean the title screen drew just these 2997 numbers; one more or one fewer would
    // shift every random value after it.
    for (int i = 0; i < 999 * 3; ++i) reference.unit();
    EXPECT_EQ(rig.m.random().state(), reference.state());
}

TEST(TitleScreen, EveryLaterEntryDrawsADifferentStarfield) {
    Rig rig;
    draw_title(rig);
    const std::vector<std::uint8_t> first(rig.m.screen().data(), rig.m.screen().data() + 640 * 480);
    // The rig keeps its generator, which has moved on by now; a new rig would repeat the first
    // starfield.
    draw_title(rig);
    const std::vector<std::uint8_t> second(rig.m.screen().data(),
                                           rig.m.screen().data() + 640 * 480);
    EXPECT_NE(first, second);
}

TEST(TitleScreen, StarsOfTheFirstEntryStayOutsideTheEllipsesAndVanishInside) {
    Rig rig;
    draw_title(rig);
    // Inside the outer ellipse only the two greens, the panel and its frame remain.
    for (int y = 41; y < 440; ++y)
        for (int x = 221; x < 420; ++x) {
            const double dx = (x - 320) / 100.0, dy = (y - 240) / 200.0;
            // The outer ellipse has its centre at (320, 240) and radii of 100 and 200. The limit
            // of 0.97 instead of 1 leaves out the rim, where rounding decides which pixels belong
            // to it.
            if (dx * dx + dy * dy > 0.97) continue;
            const bool panel = x >= 255 && x <= 407 && y >= 207 && y <= 320;
            if (!panel) {
                ASSERT_TRUE(rig.px(x, y) == 10 || rig.px(x, y) == 2) << x << "," << y;
            }
        }
}

TEST(TitleScreen, CrescentIsTwentyThirtyTenAndNoneWide) {
    Rig rig;
    draw_title(rig);
    struct Case {
        int x, y;
        std::uint8_t colour;
    };
    // The dark disc spans x 240 to 420 and y 70 to 430, inside a light ellipse spanning 220 to 420
    // and 40 to 440. The differences are the crescent's widths: 20 left, 30 top, 10 bottom and 0
    // right.
    const Case cases[] = {
        {220, 240, 10}, {239, 250, 10}, {240, 250, 2},  // left: x 220..239 light
        {320, 40, 10},  {330, 69, 10},  {330, 70, 2},   // top: y 40..69 light
        {330, 430, 2},  {330, 431, 10}, {320, 440, 10}, // bottom: y 431..440 light
        {420, 250, 2},  {330, 150, 2},  {330, 350, 2},  // right: the disc reaches x 420
    };
    for (const auto& c : cases) EXPECT_EQ(rig.px(c.x, c.y), c.colour) << c.x << "," << c.y;
    // These lie one pixel beyond each end of the light ellipse.
    for (const auto& [x, y] : {std::pair{219, 240}, {320, 39}, {320, 441}, {421, 250}})
        EXPECT_NE(rig.px(x, y), 10) << x << "," << y;
}

TEST(TitleScreen, PanelHoldsTheTitleAndTheMenuLinesInTheirColours) {
    Rig rig;
    draw_title(rig);
    struct Line {
        int row;
        std::string_view text;
        std::uint8_t colour;
    };
    // 19 characters from column 33 reach column 51, whose last pixel column is 51 * 8 - 1 = 407,
    // the one the frame takes.
    const Line lines[] = {
        {14, "    ROADRUMBLER    ", 15}, {15, "                   ", 14},
        {16, "       PLAY        ", 14}, {17, "   INSTRUCTIONS    ", 14},
        {18, "       ABOUT       ", 14}, {19, "       EXIT        ", 14},
        {20, "                   ", 14},
    };
    // The frame covers the panel's last pixel column, so the cells are read up to column 50.
    for (const auto& line : lines)
        EXPECT_TRUE(shows_text(rig, line.row, 33, line.text.substr(0, 18), line.colour));
    EXPECT_EQ(rig.m.text().colour(), 14);
}

TEST(TitleScreen, FrameLiesAroundThePanelAndOnItsLastColumn) {
    Rig rig;
    draw_title(rig);
    for (int x = 255; x <= 407; ++x) {
        EXPECT_EQ(rig.px(x, 207), 1) << x;
        EXPECT_EQ(rig.px(x, 320), 1) << x;
    }
    for (int y = 207; y <= 320; ++y) {
        EXPECT_EQ(rig.px(255, y), 1) << y;
        EXPECT_EQ(rig.px(407, y), 1) << y;
    }
    EXPECT_EQ(rig.px(256, 208), 0);
    EXPECT_EQ(rig.px(406, 319), 0);
}

TEST(TitleScreen, RestartPointResetsTheRaceValuesItOwns) {
    Rig rig;
    // Set before drawing, because minute_start is taken from the host's time of day while the
    // screen starts up.
    rig.host.set_time_of_day(1000.0);
    auto& race = rig.game.race;
    race.minutes = 3;
    race.row_y = 120;
    race.rows_passed = 42;
    race.damage = 4;
    race.speed = 7;
    rig.game.menu_choice = 3;
    draw_title(rig);
    EXPECT_EQ(race.minutes, 0);
    EXPECT_EQ(race.row_y, 0);
    EXPECT_EQ(race.rows_passed, 0);
    EXPECT_NEAR(race.minute_start, 1000.0f, 0.06f);
    EXPECT_EQ(rig.game.time_format, "###:##.## ");
    EXPECT_EQ(rig.game.menu_choice, 1);
    EXPECT_EQ(race.damage, 4); // the race sets the rest itself
    EXPECT_EQ(race.speed, 7);
}

TEST(TitleScreen, LeavesThePaletteAsItFindsIt) {
    Rig rig;
    // An entry set before drawing shows up any change the title screen makes to it.
    rig.m.set_palette_entry(6, packed_rgb(63, 35, 0));
    draw_title(rig);
    EXPECT_EQ(rig.palette()[6], (Rgb6{63, 35, 0}));
}

} // namespace
} // namespace rr
