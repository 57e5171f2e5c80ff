#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "screen_reading.hpp"
#include "screens/screens.hpp"
#include "test_support.hpp"

namespace rr {
namespace {

using test::ink_in_row;
using test::Rig;
using test::RowInk;

// The page as it stands while the screen waits for its key.
struct InstructionsPage : ::testing::Test {
    Rig rig;
    void SetUp() override {
        rig.m.set_text_colour(14);
        rig.stop_at_frame(3);
        ASSERT_FALSE(rig.run(Next::instructions));
    }
};

TEST_F(InstructionsPage, TextRowsLandByTheLineRules) {
    // Rows 1 to 3 hold the picture; every row from 4 on not listed here is empty.
    const std::map<int, RowInk> page = {
        {5, {{15, {28, 45}}}},
        {7, {{14, {1, 77}}}},
        {8, {{14, {1, 79}}}}, // a full row, its line end moves down one row only
        {9, {{14, {1, 77}}}}, // full too, ending in three blanks
        {10, {{14, {1, 77}}}},
        {11, {{14, {1, 53}}}},
        {14, {{15, {34, 41}}}},
        {16, {{10, {20, 33}}, {12, {40, 52}}}},
        {17, {{10, {20, 34}}, {12, {40, 53}}}},
        {18, {{10, {20, 31}}, {12, {40, 47}}}},
        {19, {{10, {20, 33}}, {12, {40, 49}}}},
    };
    for (int row = 4; row <= text_rows; ++row)
        EXPECT_EQ(ink_in_row(rig, row), page.contains(row) ? page.at(row) : RowInk{})
            << "row " << row;
}

TEST_F(InstructionsPage, TitleIsABandOfBackgroundAcrossTheYellowEllipse) {
    int lit = 0;
    for (int y = 16; y <= 31; ++y)
        for (int x = 208; x <= 375; ++x) {
            ASSERT_TRUE(rig.px(x, y) == 0 || rig.px(x, y) == 10) << x << "," << y;
            lit += rig.px(x, y) == 10;
        }
    EXPECT_GT(lit, 0);

    struct Pixel {
        int x, y, colour;
    };
    const Pixel pixels[] = {
        {207, 16, 14}, {207, 31, 14}, {376, 16, 14}, {376, 31, 14}, // either side of the band
        {290, 15, 14}, {290, 32, 14},                               // above and below it
        {200, 5, 7},   {380, 5, 7},   {200, 45, 7},  {380, 45, 7},  // grey corners
        {190, 25, 14}, {390, 25, 14}, {189, 25, 0},  {391, 25, 0},  // the ellipse's ends
        {290, 5, 14},  {290, 45, 14}, {290, 4, 0},   {290, 46, 0},
    };
    for (const auto& p : pixels) EXPECT_EQ(rig.px(p.x, p.y), p.colour) << p.x << "," << p.y;

    auto palette = default_palette();
    palette[0] = {24, 11, 38};
    EXPECT_EQ(rig.palette(), palette);
}

} // namespace
} // namespace rr
