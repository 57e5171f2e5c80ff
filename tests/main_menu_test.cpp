#include <gtest/gtest.h>

#include "screens/screens.hpp"
#include "test_support.hpp"

namespace rr {
namespace {

using test::Rig;

// True when the outline of menu line `line`'s highlight box is all `colour`.
bool highlight_is(const Rig& rig, int line, std::uint8_t colour) {
    const int top = 223 + 16 * line, bottom = 239 + 16 * line;
    for (int x = 257; x <= 406; ++x)
        if (rig.px(x, top) != colour || rig.px(x, bottom) != colour) return false;
    for (int y = top; y <= bottom; ++y)
        if (rig.px(257, y) != colour || rig.px(406, y) != colour) return false;
    return true;
}

// Runs the title screen with `keys` typed one per frame from frame 2 on; gives where the
// menu leads, or nothing when it is still polling at `stop_frame`.
std::optional<Next> menu_with(Rig& rig, std::initializer_list<KeyCode> keys, int stop_frame = 100) {
    std::int64_t frame = 2;
    for (const KeyCode key : keys) rig.host.press_at(frame++, key);
    rig.stop_at_frame(stop_frame);
    try {
        return show_title_screen(rig.game);
    } catch (const test::Stop&) {
        return std::nullopt;
    }
}

TEST(MainMenu, HighlightsPlayAtEntryAndKeepsDrawingIt) {
    Rig rig;
    EXPECT_FALSE(menu_with(rig, {}, 3));
    EXPECT_TRUE(highlight_is(rig, 1, 11));
    EXPECT_EQ(rig.game.menu_choice, 1);
    EXPECT_EQ(rig.px(300, 247), 0); // inside the box the panel stays black
}

TEST(MainMenu, ArrowsMoveOneLineAndWrapBothWays) {
    struct Case {
        std::initializer_list<KeyCode> keys;
        float choice;
    };
    const Case cases[] = {
        {{key_down}, 2},
        {{key_down, key_down, key_down}, 4},
        {{key_down, key_down, key_down, key_down}, 1}, // down on EXIT
        {{key_up}, 4},                                 // up on PLAY
        {{key_up, key_up}, 3},
        {{key_down, key_up}, 1},
    };
    for (const auto& c : cases) {
        Rig rig;
        EXPECT_FALSE(menu_with(rig, c.keys, 2 + static_cast<int>(c.keys.size()) + 1));
        EXPECT_EQ(rig.game.menu_choice, c.choice);
        for (int line = 1; line <= 4; ++line)
            EXPECT_EQ(highlight_is(rig, line, 11), line == c.choice) << "line " << line;
    }
}

TEST(MainMenu, MovingErasesTheOldBoxAndRestoresTheSharedEdge) {
    Rig rig;
    EXPECT_FALSE(menu_with(rig, {key_down, key_down}, 5));
    EXPECT_TRUE(highlight_is(rig, 3, 11));
    EXPECT_EQ(rig.px(257, 245), 0);  // line 1's box erased
    EXPECT_EQ(rig.px(300, 255), 0);  // the edge lines 1 and 2 shared, gone with line 2's box
    EXPECT_EQ(rig.px(300, 271), 11); // the edge lines 2 and 3 share, drawn again
}

TEST(MainMenu, OtherKeysAreUsedUpAndMoveNothing) {
    Rig rig;
    const auto next =
        menu_with(rig, {KeyCode::ascii('P'), KeyCode::ascii('H'), key_left, key_right, key_esc,
                        KeyCode::ascii(' '), KeyCode::extended('G'), key_enter});
    EXPECT_EQ(next, Next::race);
    EXPECT_EQ(rig.m.keys().size(), 0u);
}

TEST(MainMenu, EnterLeadsToTheSelectedLine) {
    struct Case {
        std::initializer_list<KeyCode> keys;
        Next next;
    };
    const Case cases[] = {
        {{key_enter}, Next::race},
        {{key_down, key_enter}, Next::instructions},
        {{key_down, key_down, key_enter}, Next::about},
        {{key_up, key_enter}, Next::exit},
    };
    for (const auto& c : cases) {
        Rig rig;
        EXPECT_EQ(menu_with(rig, c.keys), c.next);
    }
}

TEST(MainMenu, EnterOnExitEndsTheProgramAtOnce) {
    Rig rig;
    rig.host.press_at(2, key_up);
    rig.host.press_at(3, key_enter);
    rig.host.set_frame_limit(100);
    EXPECT_EQ(rig.run(Next::title), Next::exit);
    EXPECT_EQ(rig.host.frame(), 3);
}

TEST(MainMenu, EveryEntrySelectsPlayAgain) {
    Rig rig;
    rig.game.menu_choice = 3;
    EXPECT_EQ(menu_with(rig, {key_enter}), Next::race);
}

} // namespace
} // namespace rr
