/*
 * Checks the drawing operations of Screen pixel by pixel, along with its palette and its revision
 * counter. Most tests draw on a blank screen and compare either the list of pixels that lit()
 * finds or the colour at chosen points. Coordinates may lie outside the screen, and shapes are
 * expected to be clipped there rather than moved or squeezed. Several tests reuse one screen for
 * many cases and clear it before each, because lit() sees whatever an earlier case left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "machine/screen.hpp"

namespace rr {
namespace {

using Points = std::vector<std::pair<int, int>>;

// Every pixel that is not 0, row by row.
Points lit(const Screen& screen) {
    // Rows on the outside and columns inside give a fixed order, which lets two results be
    // compared directly as vectors.
    Points points;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (screen.at(x, y) != 0) points.emplace_back(x, y);
    return points;
}

// `count` pixels from (x, y) in steps of (dx, dy), in the order lit() gives them.
Points steps(int x, int y, int dx, int dy, int count) {
    Points points;
    for (int i = 0; i < count; ++i) points.emplace_back(x + i * dx, y + i * dy);
    // Compares y before x, the order of lit(), since a line that runs upwards or to the left is
    // generated in another order.
    std::sort(points.begin(), points.end(), [](auto a, auto b) {
        return std::pair{a.second, a.first} < std::pair{b.second, b.first};
    });
    return points;
}

// A new fixture is built for each test, so each one starts with a fresh screen.
struct ScreenDrawingTest : ::testing::Test {
    Screen screen;
};

TEST(ScreenPalette, DefaultIsTheStandardSixteenColours) {
    // The components run from 0 to 63. Entry 6 breaks the pattern of the dark colours: its green
    // is 21 instead of 42, which makes it brown rather than dark yellow.
    const Palette expected{{{0, 0, 0},
                            {0, 0, 42},
                            {0, 42, 0},
                            {0, 42, 42},
                            {42, 0, 0},
                            {42, 0, 42},
                            {42, 21, 0},
                            {42, 42, 42},
                            {21, 21, 21},
                            {21, 21, 63},
                            {21, 63, 21},
                            {21, 63, 63},
                            {63, 21, 21},
                            {63, 21, 63},
                            {63, 63, 21},
                            {63, 63, 63}}};
    EXPECT_EQ(default_palette(), expected);
    EXPECT_EQ(Screen{}.palette(), expected);
}

TEST_F(ScreenDrawingTest, EveryChangeBumpsTheRevisionOnce) {
    // Captured before the loop takes its first count, since only changes to the screen are being
    // counted here.
    const Sprite block = screen.capture(0, 0, 9, 9);
    // The order matters to the flood fill: the ellipse before it draws the border of colour 5 that
    // holds it in. The line, box and fill touch many pixels, and some of their corners lie off the
    // screen, yet each is one change.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"clear", [&] { screen.clear(); }},
        {"palette entry",
         [&] {
             screen.set_palette(3, Rgb6{1, 2, 3});
         }},
        {"palette", [&] { screen.set_palette(default_palette()); }},
        {"plot", [&] { screen.plot(5, 5, 4); }},
        {"line", [&] { screen.line(0, 0, 639, 479, 4); }},
        {"box", [&] { screen.box(0, 0, 640, 480, 4); }},
        {"fill", [&] { screen.fill(0, 0, 640, 480, 4); }},
        {"ellipse", [&] { screen.ellipse(320, 240, 100, 50, 5); }},
        {"flood fill", [&] { screen.flood_fill(320, 240, 6, 5); }},
        {"put", [&] { screen.put(100, 100, block); }},
    };
    for (const auto& [name, operation] : operations) {
        const auto before = screen.revision();
        operation();
        EXPECT_EQ(screen.revision(), before + 1) << name;
    }
}

TEST_F(ScreenDrawingTest, PlotOffTheScreenDrawsNothing) {
    for (auto [x, y] : Points{{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-32768, 32767}})
        screen.plot(x, y, 15);
    // The last pixel of the screen still draws, so the limits are 639 and 479 inclusive.
    screen.plot(639, 479, 15);
    EXPECT_EQ(lit(screen), (Points{{639, 479}}));
}

TEST_F(ScreenDrawingTest, LinesAreSolidClippedAndInclusive) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        Points expected;
    };
    // Both ends belong to the line. (630, 10) to (640, 0) has 11 points, but the last is at x =
    // 640, off the screen, so 10 remain; the bevel out of the corner keeps its 11. On the gentle
    // slope the row is x / 3 rounded to the nearest: x = 1 gives 0.33 and row 0, x = 2 gives 0.67
    // and row 1.
    const Case cases[] = {
        {"bevel into the corner", 630, 10, 640, 0, steps(630, 10, 1, -1, 10)},
        {"bevel out of the corner", 10, 40, 0, 50, steps(10, 40, -1, 1, 11)},
        {"brick corner", 11, 11, 26, 26, steps(11, 11, 1, 1, 16)},
        {"far beyond both sides", -250, 3, 900, 3, steps(0, 3, 1, 0, 640)},
        {"down the last column", 639, 500, 639, -20, steps(639, 0, 0, 1, 480)},
        {"one point", 7, 9, 7, 9, {{7, 9}}},
        {"wholly off the screen", -5, -5, -100, 200, {}},
        {"gentle slope", 0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
    };
    for (const auto& c : cases) {
        screen.clear();
        screen.line(c.x1, c.y1, c.x2, c.y2, 8);
        EXPECT_EQ(lit(screen), c.expected) << c.name;
    }
}

TEST_F(ScreenDrawingTest, LineIsTheSameWhicheverEndComesFirst) {
    Screen reversed;
    // The direction matters where a line passes midway between two pixels. Towards (700, -45) it
    // climbs 3 rows in 34 columns, so 17 columns along it has climbed 1.5 rows, a tie that both
    // directions must round alike.
    for (auto [x2, y2] : Points{{37, 11}, {3, 29}, {-200, 90}, {700, -45}, {35, 500}, {1, 2}}) {
        screen.clear();
        reversed.clear();
        screen.line(20, 15, x2, y2, 3);
        reversed.line(x2, y2, 20, 15, 3);
        EXPECT_EQ(lit(screen), lit(reversed)) << x2 << "," << y2;
        EXPECT_EQ(screen.at(20, 15), 3);
    }
}

TEST_F(ScreenDrawingTest, BoxDrawsTheSidesThatLieOnTheScreen) {
    struct Case {
        int x1, y1, x2, y2;
        // The exact number of lit pixels, so a stray pixel elsewhere fails as well.
        std::size_t pixels;
        Points on; // some of them
    };
    // In the first case the right side would be at x = 640 and does not show, leaving two rows of
    // 640 and the 49 left pixels between them. The second is 40 by 80 with each corner counted
    // once. The third is flat, so its top and bottom are the same row, x = 0 to 20. The fourth
    // surrounds the screen, so no side of it shows.
    const Case cases[] = {
        {0, 0, 640, 50, 2 * 640 + 49, {{0, 0}, {639, 0}, {0, 25}, {0, 50}, {639, 50}}},
        {600, 400, 639, 479, 2 * 40 + 2 * 78, {{600, 400}, {639, 400}, {639, 479}, {600, 479}}},
        {-5, 10, 20, 10, 21, {{0, 10}, {20, 10}}},
        {-5, -5, 700, 500, 0, {}},
    };
    for (const auto& c : cases) {
        screen.clear();
        screen.box(c.x1, c.y1, c.x2, c.y2, 8);
        EXPECT_EQ(lit(screen).size(), c.pixels) << c.x1 << "," << c.y1;
        for (auto [x, y] : c.on) EXPECT_EQ(screen.at(x, y), 8) << x << "," << y;
    }
}

TEST_F(ScreenDrawingTest, BoxCornersMayComeInAnyOrder) {
    Screen other;
    screen.box(255, 207, 407, 320, 1);
    other.box(407, 207, 255, 320, 1);
    EXPECT_EQ(lit(screen), lit(other));
    other.clear();
    other.box(407, 320, 255, 207, 1);
    EXPECT_EQ(lit(screen), lit(other));
    // Columns 255 to 407 are 153 and rows 207 to 320 are 114; the two sides add only the 112 rows
    // between top and bottom.
    EXPECT_EQ(lit(screen).size(), 2u * 153 + 2u * 112);
    EXPECT_EQ(screen.at(255, 207), 1);
    EXPECT_EQ(screen.at(407, 320), 1);
    EXPECT_EQ(screen.at(300, 250), 0);
}

TEST_F(ScreenDrawingTest, FillCoversItsRectangleClipped) {
    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom; // what shows, or left > right for nothing
    };
    // The second case gives its right edge first and must still fill x = 90 to 100. The fourth
    // starts at x = 640, just past the last column, so nothing shows; its left of 1 and right of 0
    // make an empty range.
    const Case cases[] = {
        {0, 0, 640, 480, 0, 0, 639, 479},   {100, 50, 90, 450, 90, 50, 100, 450},
        {-20, 470, 5, 900, 0, 470, 5, 479}, {640, 0, 700, 480, 1, 0, 0, 0},
        {3, 4, 3, 4, 3, 4, 3, 4},
    };
    for (const auto& c : cases) {
        screen.clear();
        screen.fill(c.x1, c.y1, c.x2, c.y2, 7);
        std::size_t inside = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                // Every pixel of the screen is compared, so colour outside the rectangle fails
                // just as a gap inside it does.
                const bool in = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                inside += in;
                ASSERT_EQ(screen.at(x, y), in ? 7 : 0)
                    << c.x1 << "," << c.y1 << " " << x << "," << y;
            }
        EXPECT_EQ(lit(screen).size(), inside);
    }
}

TEST_F(ScreenDrawingTest, CaptureAndPutRoundTrip) {
    // Neighbours differ by 3 across and by 1 down, so a sprite that is shifted or has its axes
    // swapped does not match.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) screen.plot(x, y, static_cast<std::uint8_t>((x * 3 + y) % 16));
    const Sprite sprite = screen.capture(30, 20, 11, 0); // corners in any order
    // Both corners are included: 30 - 11 + 1 = 20 columns and 20 - 0 + 1 = 21 rows.
    ASSERT_EQ(sprite.width, 20);
    ASSERT_EQ(sprite.height, 21);
    // The sprite's origin is its top left corner, here (11, 0), although the capture named the
    // bottom right one first.
    EXPECT_EQ(sprite.at(0, 0), screen.at(11, 0));
    EXPECT_EQ(sprite.at(19, 20), screen.at(30, 20));
    EXPECT_EQ(sprite.at(5, 7), screen.at(16, 7));

    screen.fill(600, 440, 639, 479, 9);
    screen.put(620, 459, sprite); // replaces every pixel of its rectangle, zeros included
    // 20 by 21 pixels from (620, 459) end exactly at (639, 479), so nothing is clipped and the
    // whole sprite can be compared.
    EXPECT_EQ(screen.capture(620, 459, 639, 479), sprite);
    EXPECT_EQ(screen.at(619, 459), 9);
    EXPECT_EQ(screen.at(620, 458), 9);
}

} // namespace
} // namespace rr
