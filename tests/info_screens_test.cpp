#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "screen_reading.hpp"
#include "screens/screens.hpp"
#include "test_support.hpp"

namespace rr {
namespace {

using test::race_begins;
using test::Rig;

// The about and instructions screens alike: a page that waits for any key and goes back to
// the title.
struct InfoScreen {
    const char* name;
    Next (*show)(Game&);
    std::vector<std::pair<int, KeyCode>> from_title; // the menu's keys that open it
    KeyCode
        leak; // moves the menu off PLAY if it reached the menu: Down to INSTRUCTIONS, Up to EXIT
};
const InfoScreen info_screens[] = {
    {"about", show_about_screen, {{5, key_down}, {8, key_down}, {12, key_enter}}, key_down},
    {"instructions", show_instructions_screen, {{5, key_down}, {10, key_enter}}, key_up},
};

TEST(InfoScreens, AnyKeyEndsTheScreenOnceWrittenAndRestoresThePalette) {
    for (const auto& screen : info_screens)
        for (const KeyCode key :
             {KeyCode::ascii(' '), KeyCode::ascii('x'), key_enter, key_esc, key_left, key_right}) {
            SCOPED_TRACE(screen.name);
            Rig rig;
            rig.m.set_text_colour(14);
            rig.host.press_at(1, key); // typed while the page was being written
            EXPECT_EQ(screen.show(rig.game), Next::title);
            EXPECT_EQ(rig.host.frame(), 1);
            EXPECT_EQ(rig.m.keys().size(), 0u);
            EXPECT_EQ(rig.palette(), default_palette());
        }
}

TEST(InfoScreens, TheKeyThatEndsTheScreenNeverReachesTheMenu) {
    for (const auto& screen : info_screens) {
        struct Case {
            const char* name;
            std::vector<std::pair<int, KeyCode>> after;
            bool race;
        };
        const Case cases[] = {
            {"an arrow ends it, Enter plays", {{20, screen.leak}, {30, key_enter}}, true},
            {"Enter typed twice: the second plays", {{20, key_enter}, {20, key_enter}}, true},
            {"one Enter only ends it", {{20, key_enter}}, false},
        };
        for (const auto& c : cases) {
            auto script = screen.from_title;
            script.insert(script.end(), c.after.begin(), c.after.end());
            EXPECT_EQ(race_begins(script), c.race) << screen.name << ": " << c.name;
        }
    }
}

} // namespace
} // namespace rr
