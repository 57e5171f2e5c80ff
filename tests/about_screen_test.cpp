/*
 * Checks the About page: what it writes in which columns and colours, how a key ends it, and that
 * this key goes no further. The expected columns follow from the strings the screen prints, so a
 * changed text needs its range changed here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "screen_reading.hpp"
#include "screens/screens.hpp"
#include "test_support.hpp"

namespace rr {
namespace {

using test::ink_in_row;
using test::race_begins;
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

TEST(About, AnyKeyEndsTheScreenOnceWrittenAndRestoresThePalette) {
    for (const KeyCode key : {KeyCode::ascii(' '), key_enter, key_esc, key_right}) {
        Rig rig;
        rig.m.set_text_colour(14);
        // The ordinary and the arrow keys must both work, even when pressed before the wait
        // begins.
        rig.host.press_at(1, key); // typed while the page was being written
        EXPECT_EQ(show_about_screen(rig.game), Next::title);
        EXPECT_EQ(rig.host.frame(), 1);
        // The key must have been taken out of the queue, or the next screen would read it.
        EXPECT_EQ(rig.m.keys().size(), 0u);
        EXPECT_EQ(rig.palette(), default_palette());
    }
}

TEST(About, TheKeyThatEndsTheScreenNeverReachesTheMenu) {
    // `after_about` holds frames and the keys pressed at them; `race` says whether a race must
    // then begin.
    struct Case {
        const char* name;
        std::vector<std::pair<int, KeyCode>> after_about;
        bool race;
    };
    // The title puts the choice back on PLAY, so an Enter that reaches the menu starts a race. The
    // last case relies on this: its single Enter is used up by the page, and a race would mean
    // that it leaked.
    const Case cases[] = {
        // A leaked Down would move the menu to INSTRUCTIONS.
        {"an arrow ends it, Enter plays", {{20, key_down}, {30, key_enter}}, true},
        {"Enter typed twice: the second plays", {{20, key_enter}, {20, key_enter}}, true},
        {"one Enter only ends it", {{20, key_enter}}, false},
    };
    for (const auto& c : cases) {
        // Two Downs move the choice from 1 to 3, ABOUT, and Enter opens it at frame 12, well
        // before the first added key at 20.
        std::vector<std::pair<int, KeyCode>> script = {
            {5, key_down}, {8, key_down}, {12, key_enter}};
        script.insert(script.end(), c.after_about.begin(), c.after_about.end());
        EXPECT_EQ(race_begins(script), c.race) << c.name;
    }
}

} // namespace
} // namespace rr
