#include <gtest/gtest.h>

#include "race_support.hpp"

namespace rr {
namespace {

using test::before_first_pass;
using test::expect_race_start;
using test::RaceRig;

// The field order lets an expected pixel be written as {x, y, colour}, where colour is a palette
// index.
struct Pixel {
    int x, y;
    std::uint8_t colour;
};

// EXPECT rather than ASSERT, so one wrong pixel does not hide the others; the position goes into
// the message because every pixel fails on the same line.
void expect_pixels(const RaceRig& rig, std::initializer_list<Pixel> pixels) {
    for (const auto& p : pixels) EXPECT_EQ(rig.px(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(RaceScreen, DashboardHasLightTopAndLeftAndBlackBottomAndRightStrips) {
    RaceRig rig;
    rig.set_up();
    expect_pixels(rig, {
                           {0, 0, 8},
                           {0, 50, 8},
                           {320, 50, 8},
                           {320, 0, 8}, // outline
                           {5, 5, 7},
                           {320, 5, 7},
                           {3, 45, 7}, // light strips
                           {7, 45, 0},
                           {320, 45, 0},
                           {635, 25, 0},
                           {639, 49, 0}, // black strips
                           {633, 5, 7},
                           {637, 5, 0},
                           {635, 5, 8},  // the top-right diagonal
                           {320, 35, 8}, // inner panel
                           {320, 51, 2}, // the field
                       });
    // The outline has no right side on the screen: (639, 49) above belongs to the black strip. So
    // only the top, the bottom and the left are walked.
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ(rig.px(x, 0), 8) << x;
        EXPECT_EQ(rig.px(x, 50), 8) << x;
    }
    for (int y = 0; y <= 50; ++y) EXPECT_EQ(rig.px(0, y), 8) << y;
}

TEST(RaceScreen, SpeedBarStandsAtThreeAndTheOtherGaugesAreEmpty) {
    RaceRig rig;
    rig.set_up();
    // The inside of the speed bar runs from x = 74 to 184. Speed 3 fills 74 to 104, which is 31
    // columns: ten a step plus the first. ASSERT stops at the first wrong pixel, as a shifted bar
    // would otherwise give hundreds of messages.
    for (int y = 18; y <= 28; ++y) {
        for (int x = 74; x <= 104; ++x) ASSERT_EQ(rig.px(x, y), 1) << x << "," << y;
        for (int x = 105; x <= 184; ++x) ASSERT_EQ(rig.px(x, y), 8) << x << "," << y;
        for (int x = 266; x <= 366; ++x) ASSERT_EQ(rig.px(x, y), 8) << x << "," << y;
        for (int x = 555; x <= 605; ++x) ASSERT_EQ(rig.px(x, y), 8) << x << "," << y;
    }
    // The three frames.
    expect_pixels(rig, {{73, 23, 14},
                        {185, 23, 14},
                        {120, 17, 14},
                        {120, 29, 14},
                        {265, 23, 14},
                        {367, 23, 14},
                        {300, 17, 14},
                        {300, 29, 14},
                        {554, 23, 14},
                        {606, 23, 14},
                        {580, 17, 14},
                        {580, 29, 14}});
}

TEST(RaceScreen, LabelsAreBlackCellsClearOfTheirFrames) {
    RaceRig rig;
    rig.set_up();
    EXPECT_TRUE(test::shows_text(rig, 2, 3, " SPEED ", 10));
    EXPECT_TRUE(test::shows_text(rig, 2, 26, " FINISH ", 12));
    EXPECT_TRUE(test::shows_text(rig, 2, 62, " DAMAGE ", 6));
    // The blank before SPEED must be black too. Cells are 8 by 16 pixels and count from 1, so row
    // 2, column 3 covers x = 16..23 and y = 16..31.
    for (int y = 16; y <= 31; ++y)
        for (int x = 16; x <= 23; ++x) EXPECT_EQ(rig.px(x, y), 0) << x << "," << y;
    // One pixel past each label the panel must still show. " SPEED " is 7 cells from column 3 and
    // ends at x = 71, and the frame starts at 73. " FINISH " ends at 263 and " DAMAGE " at 551.
    expect_pixels(rig, {{72, 23, 8}, {73, 23, 14}, {264, 23, 8}, {552, 23, 8}, {553, 23, 8}});
    // Colour 6 stays in force for the race clock; the cursor waits on row 3.
    EXPECT_EQ(rig.m.text().colour(), 6);
    EXPECT_EQ(rig.m.text().row(), 3);
    EXPECT_EQ(rig.m.text().column(), 1);
}

TEST(RaceScreen, GivesTheRaceItsStartingValuesAndStartsTheClock) {
    RaceRig rig;
    RaceState& race = rig.game.race;
    // What an earlier race may have left in the fields the race sets itself.
    race.speed = 11;
    race.max_speed = 0;
    race.min_speed = 0;
    race.throttle_count = -2;
    race.damage = 5;
    rig.host.set_time_of_day(50000);
    rig.set_up();
    expect_race_start(race, rig.m.clock_seconds(), before_first_pass);
    EXPECT_NEAR(race.minute_start, 50000, 0.06);
}

} // namespace
} // namespace rr
