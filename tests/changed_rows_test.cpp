#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "hosts/picture/changed_rows.hpp"
#include "machine/screen.hpp"

namespace rr {
namespace {

// Each host shows the bands the finder gives and nothing else: a change it misses stays on
// the screen for good, so every way of changing rows is a case.
TEST(ChangedRows, FindsEachBandOfChangedRowsOnceAndKeepsTheCopy) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> change;
        std::vector<RowBand> bands;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Screen&) {}, {}},
        {"the same colour again", [](Screen& s) { s.fill(0, 0, 639, 479, 0); }, {}},
        {"a palette entry",
         [](Screen& s) {
             s.set_palette(1, {1, 2, 3});
         },
         {}},
        {"one pixel", [](Screen& s) { s.plot(7, 9, 3); }, {{9, 9, 7, 7}}},
        {"the first and the last column",
         [](Screen& s) {
             s.plot(0, 479, 3);
             s.plot(639, 479, 3);
         },
         {{479, 479, 0, 639}}},
        {"two rows the gap apart, one band",
         [](Screen& s) {
             s.plot(100, 10, 2);
             s.plot(20, 14, 2);
         },
         {{10, 14, 20, 100}}},
        {"two rows further apart, two bands",
         [](Screen& s) {
             s.plot(100, 10, 2);
             s.plot(20, 15, 2);
         },
         {{10, 10, 100, 100}, {15, 15, 20, 20}}},
        {"a row written again with what it had, beside one changed",
         [](Screen& s) {
             s.fill(0, 200, 639, 200, 0);
             s.fill(300, 201, 301, 201, 5);
         },
         {{201, 201, 300, 301}}},
    };
    for (const Case& c : cases) {
        Screen screen;
        std::vector<std::uint8_t> shown(screen_width * screen_height, 0xFF);
        ChangedRows finder(4);
        ASSERT_EQ(finder.find(screen, shown, true),
                  (std::vector<RowBand>{{0, screen_height - 1, 0, screen_width - 1}}));
        EXPECT_EQ(shown, std::vector<std::uint8_t>(screen.data(), screen.data() + shown.size()));
        c.change(screen);
        EXPECT_EQ(finder.find(screen, shown, false), c.bands) << c.name;
        EXPECT_EQ(shown, std::vector<std::uint8_t>(screen.data(), screen.data() + shown.size()))
            << c.name;
        EXPECT_TRUE(finder.find(screen, shown, false).empty()) << c.name << ", asked again";
    }
}

} // namespace
} // namespace rr
