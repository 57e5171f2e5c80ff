#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "machine/screen.hpp"

namespace rr {
namespace {

// Compares every pixel with what `expected` gives for it; stops at the first difference.
void expect_pixels(const Screen& screen, const std::function<int(int, int)>& expected) {
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            ASSERT_EQ(screen.at(x, y), expected(x, y)) << "at " << x << "," << y;
}

// The plain pixel-by-pixel fill the scanline fill must agree with.
std::vector<std::uint8_t> reference_fill(const Screen& screen, int x, int y, std::uint8_t fill,
                                         std::uint8_t border) {
    std::vector<std::uint8_t> pixels(screen.data(), screen.data() + screen_width * screen_height);
    std::vector<bool> reached(pixels.size());
    std::vector<int> pending;
    const auto visit = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= screen_width || py >= screen_height) return;
        const int i = py * screen_width + px;
        if (reached[i] || pixels[i] == border) return;
        reached[i] = true;
        pending.push_back(i);
    };
    visit(x, y);
    while (!pending.empty()) {
        const int i = pending.back();
        pending.pop_back();
        pixels[i] = fill;
        const int px = i % screen_width, py = i / screen_width;
        visit(px - 1, py);
        visit(px + 1, py);
        visit(px, py - 1);
        visit(px, py + 1);
    }
    return pixels;
}

struct ScreenFloodFillTest : ::testing::Test {
    Screen screen;

    void expect_same_as_reference(int x, int y, std::uint8_t fill, std::uint8_t border) {
        const auto expected = reference_fill(screen, x, y, fill, border);
        screen.flood_fill(x, y, fill, border);
        EXPECT_EQ(std::memcmp(screen.data(), expected.data(), expected.size()), 0)
            << "seed " << x << "," << y << " fill " << int{fill} << " border " << int{border};
    }
};

// The brick: an outline, a face and four corner diagonals in 13, bevels filled between them.
TEST_F(ScreenFloodFillTest, OnePixelDiagonalsCloseTheBricksBevels) {
    screen.fill(0, 0, 640, 480, 2);
    screen.box(11, 11, 75, 75, 13);
    screen.box(26, 26, 60, 60, 13);
    screen.line(11, 11, 26, 26, 13);
    screen.line(75, 11, 60, 26, 13);
    screen.line(11, 75, 26, 60, 13);
    screen.line(75, 75, 60, 60, 13);
    screen.flood_fill(42, 14, 5, 13);  // top bevel
    screen.flood_fill(12, 43, 5, 13);  // left bevel
    screen.flood_fill(42, 43, 6, 13);  // face
    screen.flood_fill(72, 43, 13, 13); // right bevel
    screen.flood_fill(42, 74, 13, 13); // bottom bevel
    expect_pixels(screen, [](int x, int y) {
        const int u = x - 11, v = y - 11;
        if (u < 0 || v < 0 || u > 64 || v > 64) return 2;
        if (u >= 15 && u <= 49 && v >= 15 && v <= 49)
            return u == 15 || u == 49 || v == 15 || v == 49 ? 13 : 6;
        if (u == 0 || v == 0 || u == 64 || v == 64 || u == v || u + v == 64) return 13;
        if (v < u && u + v < 64) return 5; // top
        if (u < v && u + v < 64) return 5; // left
        return 13;                         // right and bottom
    });
}

// The race dashboard: the fill runs along the bottom strip and up the right one to the
// screen's last column, stopped by the diagonals at both corners.
TEST_F(ScreenFloodFillTest, TheScreenEdgeAndDiagonalsBoundTheDashboardStrips) {
    screen.fill(0, 0, 640, 480, 2);
    screen.fill(0, 0, 640, 50, 7);
    screen.box(0, 0, 640, 50, 8);
    screen.fill(10, 10, 630, 40, 8);
    screen.line(630, 10, 640, 0, 8);
    screen.line(10, 40, 0, 50, 8);
    screen.flood_fill(230, 45, 0, 8);
    expect_pixels(screen, [](int x, int y) {
        if (y > 50) return 2;
        if (y == 0 || y == 50 || x == 0) return 8;
        if (x >= 10 && x <= 630 && y >= 10 && y <= 40) return 8;
        if ((x >= 630 && x + y == 640) || (x <= 10 && x + y == 50)) return 8;
        if ((y >= 41 && x + y > 50) || (x >= 631 && x + y > 640)) return 0;
        return 7;
    });
    EXPECT_EQ(screen.at(633, 5), 7);
    EXPECT_EQ(screen.at(637, 5), 0);
}

// Pixels already of the fill colour, even a whole wall of them, belong to the region.
TEST_F(ScreenFloodFillTest, PixelsOfTheFillColourDoNotStopIt) {
    screen.box(100, 100, 200, 200, 4);
    screen.line(150, 101, 150, 199, 9);
    screen.plot(120, 120, 12);
    screen.plot(180, 180, 9);
    screen.plot(130, 170, 4);
    for (auto [x, y] : {std::pair{110, 110}, std::pair{150, 150}}) {
        screen.flood_fill(x, y, 9, 4);
        expect_pixels(screen, [](int px, int py) {
            if (px < 100 || px > 200 || py < 100 || py > 200) return 0;
            if (px == 100 || px == 200 || py == 100 || py == 200) return 4;
            return px == 130 && py == 170 ? 4 : 9;
        });
    }
}

TEST_F(ScreenFloodFillTest, ASeedOfTheBorderColourChangesNothing) {
    screen.box(100, 100, 200, 200, 4);
    const Sprite before = screen.capture(0, 0, 639, 479);
    screen.flood_fill(100, 150, 9, 4);
    screen.flood_fill(150, 100, 4, 4);
    EXPECT_EQ(screen.capture(0, 0, 639, 479), before);
}

TEST_F(ScreenFloodFillTest, AnEmptyScreenFillsToItsEdges) {
    screen.flood_fill(639, 479, 6, 1);
    expect_pixels(screen, [](int, int) { return 6; });
}

// The win screen's hill: stars of every colour, those of the hill's colour among them.
TEST_F(ScreenFloodFillTest, TheHillMatchesAPixelByPixelFill) {
    std::mt19937 random(2024);
    screen.fill(0, 0, 640, 480, 1);
    for (int i = 0; i < 4000; ++i) {
        const int x = static_cast<int>(random() % 640), y = static_cast<int>(random() % 480);
        screen.plot(x, y, static_cast<std::uint8_t>(random() % 15 + 1));
    }
    screen.ellipse(200, 400, 450, 90, 2);
    screen.plot(200, 400, 6);
    expect_same_as_reference(200, 400, 2, 2);
    EXPECT_EQ(screen.at(0, 479), 2);
    EXPECT_EQ(screen.at(639, 400), 2);
    EXPECT_EQ(screen.at(600, 430), 2); // between the arcs on the right
    EXPECT_EQ(screen.at(639, 479), 1); // below the lower arc
    EXPECT_EQ(screen.at(200, 309), 1);
}

// Scribbles of outlines with pockets and overhangs, and border-coloured stars, sparse or so
// dense they make a maze; filled both with the border colour and with another one.
TEST_F(ScreenFloodFillTest, ScribblesMatchAPixelByPixelFill) {
    std::mt19937 random(7);
    const auto coordinate = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    for (int round = 0; round < 24; ++round) {
        const bool maze = round % 2 == 1;
        screen.clear();
        for (int i = 0; i < (maze ? 8 : 40); ++i) {
            const std::uint8_t colour = i % 4 == 0 ? 5 : 3;
            const int x1 = coordinate(-30, 670), y1 = coordinate(-30, 510);
            const int x2 = coordinate(-30, 670), y2 = coordinate(-30, 510);
            switch (i % 3) {
            case 0:
                screen.line(x1, y1, x2, y2, colour);
                break;
            case 1:
                screen.box(x1, y1, x2, y2, colour);
                break;
            default:
                screen.ellipse(x1, y1, coordinate(0, 120), coordinate(0, 120), colour);
            }
        }
        for (int i = 0; i < (maze ? 20000 : 2000); ++i)
            screen.plot(coordinate(0, 639), coordinate(0, 479), 3);
        const std::uint8_t fill = round % 3 == 0 ? 3 : round % 3 == 1 ? 5 : 9;
        expect_same_as_reference(coordinate(0, 639), coordinate(0, 479), fill, 3);
    }
}

// Rows cut by border pixels at random gaps, from none to hundreds of pixels, so that runs of
// every length start at every alignment, some reaching the screen's right edge; filled both
// with the border colour and with another one.
TEST_F(ScreenFloodFillTest, RunsOfEveryLengthAndPlaceMatchAPixelByPixelFill) {
    for (const std::uint8_t fill : {3, 9}) {
        std::mt19937 random(11);
        screen.clear();
        for (int y = 0; y < screen_height; ++y) {
            const unsigned widest = 8u << y % 6;
            for (int x = static_cast<int>(random() % 64); x < screen_width;
                 x += 1 + static_cast<int>(random() % widest))
                screen.plot(x, y, 3);
        }
        int x = 0;
        while (screen.at(x, 240) == 3) ++x;
        expect_same_as_reference(x, 240, fill, 3);
    }
}

} // namespace
} // namespace rr
