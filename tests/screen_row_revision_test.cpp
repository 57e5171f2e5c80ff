#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "machine/screen.hpp"
#include "machine/text.hpp"

namespace rr {
namespace {

// A host compares only the rows whose revision is newer than the one it presented: each
// operation must give a newer revision to every row it writes and leave every other row's.
TEST(ScreenRowRevision, EachOperationMarksTheRowsItWritesAndNoOthers) {
    struct Case {
        const char* name;
        std::function<void(Screen&, TextGrid&)> draw;
        int first, last; // the first and last rows written; none when first > last
    };
    const Sprite empty;
    const std::vector<Case> cases = {
        {"clear", [](Screen& s, TextGrid&) { s.clear(); }, 0, 479},
        {"palette entry",
         [](Screen& s, TextGrid&) {
             s.set_palette(3, {1, 2, 3});
         },
         0, -1},
        {"plot", [](Screen& s, TextGrid&) { s.plot(5, 7, 8); }, 7, 7},
        {"plot off the screen", [](Screen& s, TextGrid&) { s.plot(-1, 7, 8); }, 0, -1},
        {"line entering at the left edge",
         [](Screen& s, TextGrid&) { s.line(-100, 50, 100, 250, 8); }, 150, 250},
        {"line off the screen", [](Screen& s, TextGrid&) { s.line(-5, -5, -100, 200, 8); }, 0, -1},
        {"box", [](Screen& s, TextGrid&) { s.box(10, 10, 20, 30, 9); }, 10, 30},
        {"box with its sides off the screen: only its top and bottom rows",
         [](Screen& s, TextGrid&) { s.box(-10, 100, 700, 200, 9); }, 100, 200},
        {"fill clipped", [](Screen& s, TextGrid&) { s.fill(-5, 470, 10, 500, 10); }, 470, 479},
        {"ellipse", [](Screen& s, TextGrid&) { s.ellipse(320, 240, 100, 50, 11); }, 190, 290},
        {"circle whose middle rows lie beyond the right edge",
         [](Screen& s, TextGrid&) { s.ellipse(0, 240, 660, 660, 11); }, 0, 479},
        {"flood fill in a box", [](Screen& s, TextGrid&) { s.flood_fill(150, 100, 12, 13); }, 51,
         149},
        {"flood fill in its border colour",
         [](Screen& s, TextGrid&) { s.flood_fill(150, 100, 13, 13); }, 51, 149},
        {"flood fill from the border", [](Screen& s, TextGrid&) { s.flood_fill(100, 50, 12, 13); },
         0, -1},
        {"put", [](Screen& s, TextGrid&) { s.put(30, 300, s.capture(0, 0, 9, 9)); }, 300, 309},
        {"put nothing", [&](Screen& s, TextGrid&) { s.put(0, 0, empty); }, 0, -1},
        {"text",
         [](Screen&, TextGrid& t) {
             t.locate(3, 5);
             t.print("AB", false);
         },
         32, 47},
        {"text ending the last scrolling row scrolls rows 1 to 29",
         [](Screen&, TextGrid& t) {
             t.locate(29, 1);
             t.print("A", true);
         },
         0, 463},
        {"no text",
         [](Screen&, TextGrid& t) {
             t.locate(3, 5);
             t.print("", false);
         },
         0, -1},
        {"tab",
         [](Screen&, TextGrid& t) {
             t.locate(4, 1);
             t.tab_to(10);
         },
         48, 63},
    };
    for (const Case& c : cases) {
        const auto screen = std::make_unique<Screen>();
        TextGrid text{*screen};
        // Every row in colours 1..7, each unlike the rows a cell away, and a box in colour 13
        // for the fills: whatever an operation writes then changes its row.
        for (int y = 0; y < screen_height; ++y) screen->fill(0, y, 639, y, 1 + y % 7);
        screen->box(100, 50, 200, 150, 13);
        text.set_colour(15);
        const std::vector<std::uint8_t> pixels(screen->data(),
                                               screen->data() + screen_width * screen_height);
        const std::uint64_t revision = screen->revision();
        std::array<std::uint64_t, screen_height> revisions;
        for (int y = 0; y < screen_height; ++y) revisions[y] = screen->row_revision(y);

        c.draw(*screen, text);
        int first = screen_height, last = -1;
        for (int y = 0; y < screen_height; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * screen_width;
            if (std::memcmp(pixels.data() + at, screen->data() + at, screen_width) != 0) {
                first = std::min(first, y);
                last = y;
                EXPECT_GT(screen->row_revision(y), revision) << c.name << ", row " << y;
                EXPECT_LE(screen->row_revision(y), screen->revision()) << c.name << ", row " << y;
            } else {
                EXPECT_EQ(screen->row_revision(y), revisions[y]) << c.name << ", row " << y;
            }
        }
        if (c.first > c.last) {
            EXPECT_GT(first, last) << c.name << ": wrote rows " << first << " to " << last;
        } else {
            EXPECT_EQ(first, c.first) << c.name;
            EXPECT_EQ(last, c.last) << c.name;
        }
    }
}

} // namespace
} // namespace rr
