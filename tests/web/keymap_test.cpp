/*
 * Feeds browser key events to translate_web_key and compares each result with the exact action
 * expected: a key code for the game, a fullscreen toggle or nothing, along with the flag that
 * holds back the browser's own handling. The rows cover plain keys, named keys, modifiers and
 * repeats. One loop runs the whole table, so a new case only needs a new row.
 */
#include <gtest/gtest.h>

#include "hosts/web/web_keymap.hpp"

namespace rr {
namespace {

using Kind = WebKeyAction::Kind;

TEST(WebKeymap, KeysAsOnTheDesktop) {
    struct Case {
        // The flags after the key text go by position: Ctrl, Alt, another modifier, then the
        // browser's repeat.
        WebKeyEvent event;
        WebKeyAction expected;
    };
    // Ctrl with a letter gives its place in the alphabet whatever its case, 1 for a and 26 for Z.
    // Those rows pass false for `prevent`.
    const auto key = [](KeyCode code, bool prevent = true) {
        return WebKeyAction{Kind::key, code, prevent};
    };
    const WebKeyAction fullscreen{Kind::toggle_fullscreen, {}, true};
    // A held Alt+Enter repeats: the repeat must not toggle fullscreen again, yet is still kept
    // from the browser. A bare {} expects the default action.
    const Case cases[] = {
        {{"a"}, key(KeyCode::ascii('a'))},
        {{"A"}, key(KeyCode::ascii('A'))},
        {{" "}, key(KeyCode::ascii(' '))}, // the space bar must not scroll the page
        {{"~"}, key(KeyCode::ascii('~'))},
        {{"é"}, {}},
        {{"Enter"}, key(key_enter)},
        {{"Escape"}, key(key_esc)},
        {{"Backspace"}, key(KeyCode::ascii(8))},
        {{"Tab"}, key(KeyCode::ascii(9))},
        {{"ArrowUp"}, key(key_up)},
        {{"ArrowDown", false, false, false, true}, key(key_down)}, // the browser's repeat
        {{"ArrowLeft"}, key(key_left)},
        {{"ArrowRight"}, key(key_right)},
        {{"Home"}, key(KeyCode::extended('G'))},
        {{"End"}, key(KeyCode::extended('O'))},
        {{"PageUp"}, key(KeyCode::extended('I'))},
        {{"PageDown"}, key(KeyCode::extended('Q'))},
        {{"Insert"}, key(KeyCode::extended('R'))},
        {{"Delete"}, key(KeyCode::extended('S'))},
        {{"F1"}, key(KeyCode::extended(';'))},
        {{"F10"}, key(KeyCode::extended('D'))},
        {{"F12"}, {}},
        {{"Shift"}, {}},
        {{"a", true}, key(KeyCode::ascii(1), false)}, // Ctrl+letter: the browser keeps its own
        {{"Z", true}, key(KeyCode::ascii(26), false)},
        {{"1", true}, {}},
        {{"@", true, true}, key(KeyCode::ascii('@'))}, // AltGr arrives as Ctrl+Alt
        {{"r", false, false, true}, {}},
        {{"Enter", false, true}, fullscreen},
        {{"Enter", true, true}, fullscreen},
        {{"Enter", false, true, false, true}, {Kind::none, {}, true}},
        {{"F11"}, fullscreen},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_web_key(c.event), c.expected) << c.event.key;
}

} // namespace
} // namespace rr
