/*
 * Checks ellipses for their exact reach, their symmetry and whether their outline is closed.
 * extent_of reduces a colour to its bounding box, which is compared with the centre plus and minus
 * the half-axes; a flood fill then shows whether the outline leaks. The fixture's tests draw
 * through Machine, which takes a radius and an aspect, while the others call Screen directly with
 * two half-axes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.hpp"
#include "machine/machine.hpp"
#include "machine/screen.hpp"

namespace rr {
namespace {

// The bounding box of a colour, edges included. The defaults are inside out, so that the first
// pixel found sets all four sides and an untouched Extent means that the colour is absent.
struct Extent {
    int left = screen_width, top = screen_height, right = -1, bottom = -1;
    friend bool operator==(const Extent&, const Extent&) = default;
};

// Lets a failed comparison print the ranges instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Extent& e) {
    return out << "x " << e.left << ".." << e.right << ", y " << e.top << ".." << e.bottom;
}

Extent extent_of(const Screen& screen, std::uint8_t colour) {
    Extent e;
    for (int y = 0; y < screen_height; ++y) {
        const std::uint8_t* row = screen.data() + y * screen_width;
        const void* first = std::memchr(row, colour, screen_width);
        if (!first) continue;
        // memchr has found the colour somewhere in this row, so the search back from the right end
        // must stop before it leaves the row.
        int last = screen_width - 1;
        while (row[last] != colour) --last;
        e.left = std::min(e.left, static_cast<int>(static_cast<const std::uint8_t*>(first) - row));
        e.right = std::max(e.right, last);
        e.top = std::min(e.top, y);
        // Rows are visited downwards, so the latest one with the colour is the lowest.
        e.bottom = y;
    }
    return e;
}

// Gives -1 when the column does not hold the colour.
int topmost(const Screen& screen, int x, std::uint8_t colour) {
    for (int y = 0; y < screen_height; ++y)
        if (screen.at(x, y) == colour) return y;
    return -1;
}

// The order of the members matters: the machine is built on the host, and the screen reference is
// taken from the machine.
struct ScreenEllipseTest : ::testing::Test {
    HeadlessHost host;
    Machine m{host};
    const Screen& screen = m.screen();
    ScreenEllipseTest() { m.set_screen_mode(); }
};

TEST_F(ScreenEllipseTest, TheGamesEllipsesSpanTheirHalfAxesSymmetricAndClosed) {
    struct Case {
        float cx, cy, radius, aspect;
        Extent expected;
    };
    // The radius is the longer half-axis. An aspect above 1 shortens the width: 200 at 2.0 gives
    // 100 across and 200 down. One below 1 shortens the height: 100 at 0.2 gives 20 down. For the
    // car body 31 / 2.2 = 14.09, rounded to 14, so x runs from 338 to 366.
    const Case cases[] = {
        {320, 240, 200, 2.0f, {220, 40, 420, 440}}, // title screen, outer
        {330, 250, 180, 2.0f, {240, 70, 420, 430}}, // title screen, inner
        {290, 25, 100, 0.2f, {190, 5, 390, 45}},    // instructions heading
        {352, 232, 31, 2.2f, {338, 201, 366, 263}}, // car body
        {352, 240, 6, 1.0f, {346, 234, 358, 246}},  // car's disc
    };
    for (const auto& c : cases) {
        m.clear_screen();
        m.draw_ellipse(c.cx, c.cy, c.radius, 4, c.aspect);
        EXPECT_EQ(extent_of(screen, 4), c.expected) << c.radius << " " << c.aspect;
        const int cx = static_cast<int>(c.cx), cy = static_cast<int>(c.cy);
        for (int y = c.expected.top; y <= c.expected.bottom; ++y)
            for (int x = c.expected.left; x <= c.expected.right; ++x)
                if (screen.at(x, y) == 4) {
                    // 2 * cx - x is the mirror image of x about the centre: with cx = 320, 220
                    // pairs with 420.
                    ASSERT_EQ(screen.at(2 * cx - x, y), 4) << x << "," << y;
                    ASSERT_EQ(screen.at(x, 2 * cy - y), 4) << x << "," << y;
                }
        // Fills from the centre up to colour 4. Through a gap in the outline it would spread past
        // the ellipse, and the box of colour 9 would no longer lie strictly inside.
        m.flood_fill(c.cx, c.cy, 9, 4);
        const Extent inside = extent_of(screen, 9);
        EXPECT_EQ(screen.at(cx, cy), 9);
        EXPECT_GT(inside.left, c.expected.left);
        EXPECT_GT(inside.top, c.expected.top);
        EXPECT_LT(inside.right, c.expected.right);
        EXPECT_LT(inside.bottom, c.expected.bottom);
    }
}

TEST_F(ScreenEllipseTest, TheWinScreensHillShowsOnlyItsArcs) {
    // The half-axes are 450 and 450 * 0.2 = 90, so the top is 400 - 90 = 310 and the bottom, 490,
    // is below the screen. At x = 0, 200 from the centre, the arc stands about 80.6 above it, near
    // row 319; at x = 639 it stands about 19.8 above, near row 380.
    m.draw_ellipse(200, 400, 450, 2, 0.2f);
    EXPECT_NEAR(topmost(screen, 0, 2), 319, 1);
    EXPECT_EQ(topmost(screen, 200, 2), 310);
    EXPECT_NEAR(topmost(screen, 639, 2), 380, 1);
    EXPECT_EQ(extent_of(screen, 2).top, 310);
    // The lower arc crosses the bottom right corner.
    EXPECT_EQ(screen.at(416, 479), 2);
    // Searches from the centre row down, so only the lower arc counts; it mirrors the upper one,
    // 400 + 20 = 420.
    int lowest = -1;
    for (int y = 400; y < screen_height; ++y)
        if (screen.at(639, y) == 2) lowest = y;
    EXPECT_NEAR(lowest, 420, 1);
}

TEST(ScreenEllipse, ZeroHalfAxesDrawALineOrAPoint) {
    struct Case {
        int half_x, half_y;
        Extent expected;
        std::ptrdiff_t pixels;
    };
    const Case cases[] = {
        {0, 5, {100, 95, 100, 105}, 11},
        {7, 0, {93, 100, 107, 100}, 15},
        {0, 0, {100, 100, 100, 100}, 1},
    };
    for (const auto& c : cases) {
        Screen screen;
        screen.ellipse(100, 100, c.half_x, c.half_y, 6);
        EXPECT_EQ(extent_of(screen, 6), c.expected) << c.half_x << "x" << c.half_y;
        // The extent alone would accept a line with gaps. A half-axis of 5 needs 2 * 5 + 1 = 11
        // pixels.
        EXPECT_EQ(std::count(screen.data(), screen.data() + screen_width * screen_height, 6),
                  c.pixels);
    }
}

// Every size up to 40 by 40, and some very flat and very tall ones: the outline reaches
// exactly its half-axes, and a fill from outside never gets in.
TEST(ScreenEllipse, EverySizeIsExactAndClosed) {
    // The widest, 319, and the tallest, 239, still leave column 0 and row 0 free, so the fill
    // below can start at (0, 0) outside the outline.
    std::vector<std::pair<int, int>> sizes = {{300, 1}, {1, 200}, {319, 3}, {4, 239}, {250, 120}};
    for (int a = 1; a <= 40; ++a)
        for (int b = 1; b <= 40; ++b) sizes.emplace_back(a, b);
    Screen screen;
    for (auto [a, b] : sizes) {
        screen.clear();
        screen.ellipse(320, 240, a, b, 3);
        ASSERT_EQ(extent_of(screen, 3), (Extent{320 - a, 240 - b, 320 + a, 240 + b}))
            << a << "x" << b;
        // The fill uses the outline's own colour as both paint and border. If it got in, the
        // centre would turn from 0 to 3.
        screen.flood_fill(0, 0, 3, 3);
        ASSERT_EQ(screen.at(320, 240), 0) << a << "x" << b;
    }
}

TEST(ScreenEllipse, PixelsOffTheScreenAreSkipped) {
    Screen screen;
    // Centred on the bottom left corner, so only the upper right quarter shows: x from 0 to 30 and
    // y from 479 - 20 = 459 to 479.
    screen.ellipse(0, 479, 30, 20, 5);
    EXPECT_EQ(extent_of(screen, 5), (Extent{0, 459, 30, 479}));
    screen.ellipse(-1000, 5000, 30, 20, 7);
    // Nothing was drawn, so the extent keeps its inside-out defaults.
    EXPECT_EQ(extent_of(screen, 7), Extent{});
}

} // namespace
} // namespace rr
