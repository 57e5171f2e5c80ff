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

TEST(About, PageTakesItsFirstRowsInTheColourLeftInForce) {
    // 14 is what the title screen leaves; any other colour must carry through the same way.
    for (const int inherited : {14, 9}) {
        Rig rig;
        rig.m.set_text_colour(inherited);
        rig.stop_at_frame(3);
        // With no key pressed, the page must still be waiting at frame 3.
        ASSERT_FALSE(rig.run(Next::about));

        // Every row not listed here is empty.
        const std::map<int, RowInk> page = {
            {2, {{inherited, {25, 50}}}}, {3, {{inherited, {25, 55}}}},
            {4, {{inherited, {25, 52}}}}, {5, {{inherited, {25, 42}}}},
            {6, {{inherited, {25, 54}}}}, {8, {{inherited, {4, 78}}}},
            {9, {{inherited, {29, 56}}}}, {11, {{inherited, {4, 77}}}},
            {12, {{15, {32, 54}}}},       {15, {{14, {27, 53}}}},
            {16, {{11, {29, 60}}}},
        };
        // Going through all rows, not just the listed ones, also catches stray text.
        for (int row = 1; row <= text_rows; ++row)
            EXPECT_EQ(ink_in_row(rig, row), page.contains(row) ? page.at(row) : RowInk{})
                << "row " << row << ", inherited colour " << inherited;

        auto palette = default_palette();
        // Only entry 0 may differ from the default palette while the page is up.
        palette[0] = {24, 34, 5};
        EXPECT_EQ(rig.palette(), palette);
    }
}

} // namespace
} // namespace rr
