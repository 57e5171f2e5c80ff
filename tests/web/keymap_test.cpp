#include <gtest/gtest.h>

#include <string>

#include "hosts/web/web_keymap.hpp"

namespace rr {
namespace {

TEST(WebKeymap, KeysAsOnTheDesktopTheBrowsersKeysLeftToIt) {
    struct Case {
        WebKeyEvent event;
        WebKeyAction expected;
    };
    const auto played = [](KeyCode code) { return WebKeyAction{true, code, true}; };
    // The game gets the key, and the browser keeps its meaning.
    const auto shared = [](KeyCode code) { return WebKeyAction{true, code, false}; };
    const Case cases[] = {
        {{"a"}, played(KeyCode::ascii('a'))},
        {{"A", "KeyA", false, false, false, true}, played(KeyCode::ascii('A'))},
        {{" "}, played(KeyCode::ascii(' '))}, // the space bar must not scroll the page
        {{"~"}, played(KeyCode::ascii('~'))},
        {{"é"}, {}},
        {{"Enter"}, played(key_enter)},
        {{"Escape"}, played(key_esc)},
        {{"ArrowUp"}, played(key_up)},
        {{"ArrowDown", "", false, false, false, false, true}, played(key_down)}, // a repeat
        {{"ArrowLeft"}, played(key_left)},
        {{"ArrowRight"}, played(key_right)},
        {{"Backspace"}, shared(key_backspace)},
        {{"Tab"}, shared(key_tab)}, // the focus moves on
        {{"Home"}, shared(key_home)},
        {{"PageDown"}, shared(key_page_down)},
        {{"Delete"}, shared(key_delete)},
        {{"F1"}, shared(key_function(1))},
        {{"F5"}, shared(key_function(5))}, // reloads
        {{"F10"}, shared(key_function(10))},
        {{"F12"}, {}},
        {{"Shift"}, {}},
        {{"a", "KeyA", true}, shared(key_control('a'))}, // Ctrl+letter: the browser's shortcut
        {{"Z", "KeyZ", true, false, false, true}, shared(key_control('z'))},
        {{"ArrowLeft", "", true}, shared(key_left)},
        {{"1", "Digit1", true}, {}},
        {{"@", "Digit2", true, true}, played(KeyCode::ascii('@'))}, // AltGr as Ctrl+Alt
        {{"ArrowLeft", "", false, true}, {}},                       // Alt+Left goes back
        {{"Home", "", false, true}, {}},
        {{"d", "KeyD", false, true}, {}},
        {{"r", "KeyR", false, false, true}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_web_key(c.event), c.expected) << c.event.key;
}

TEST(WebKeymap, TheHostsKeysByNameAndLoneModifiers) {
    using Kind = InputEvent::Kind;
    struct Case {
        WebKeyEvent event;
        Kind kind;
        TableKey key;
    };
    const Case cases[] = {
        {{"Enter", "NumpadEnter", false, true}, Kind::key_down, TableKey::enter},
        {{"F11"}, Kind::key_down, TableKey::f11},
        {{"F12"}, Kind::key_down, TableKey::f12},
        {{"Pause"}, Kind::key_down, TableKey::pause},
        {{"m", "KeyM", false, true}, Kind::key_down, TableKey::m},
        {{"M", "KeyM", false, true, false, true}, Kind::key_down, TableKey::m},
        {{"µ", "KeyM", false, true}, Kind::key_down, TableKey::m}, // Alt types another letter
        {{"p", "KeyP", false, true}, Kind::key_down, TableKey::p},
        {{"m", "Semicolon"}, Kind::key_down, TableKey::m}, // the key labelled M on this layout
        {{"x", "KeyX"}, Kind::key_down, TableKey::other},
        {{"ArrowLeft", "ArrowLeft", false, true}, Kind::key_down, TableKey::other},
        {{"Alt", "AltLeft", false, true}, Kind::modifier_down, TableKey::other},
        {{"Shift", "ShiftRight", false, false, false, true}, Kind::modifier_down, TableKey::other},
        {{"CapsLock", "CapsLock"}, Kind::modifier_down, TableKey::other},
        {{"AltGraph", "AltRight"}, Kind::modifier_down, TableKey::other},
    };
    for (const Case& c : cases) {
        const InputEvent e = web_input_event(c.event, 7);
        EXPECT_EQ(e.kind, c.kind) << c.event.key;
        if (c.kind == Kind::key_down) {
            EXPECT_EQ(e.key, c.key) << c.event.key;
            EXPECT_EQ(e.code, 7);
            EXPECT_EQ(e.mods.alt, c.event.alt) << c.event.key;
        }
    }
    // A press and its release pair up by the physical key, whatever it typed.
    EXPECT_EQ(web_key_code("KeyM", "m"), web_key_code("KeyM", "µ"));
    EXPECT_NE(web_key_code("KeyM", "m"), web_key_code("KeyN", "m"));
    // Without a physical key (some virtual keyboards), by the key's name.
    EXPECT_NE(web_key_code("", "Enter"), web_key_code("", "Escape"));
    EXPECT_NE(web_key_code("", "Enter"), web_key_code("", ""));
}

// Each key of the host's table has a name in the page: a key added to the table and not
// here fails.
TEST(WebKeymap, EveryHostKeyOfTheTableHasAName) {
    for (const HostKey& k : host_keys()) {
        bool named = false;
        for (const WebTableKey& w : web_table_keys()) {
            if (w.key != k.key) continue;
            named = true;
            const bool letter = w.name.size() == 1;
            const std::string code = letter ? "Key" + std::string(1, char(w.name[0] - 32)) : "";
            const WebKeyEvent event{w.name, code, false, k.alt};
            const InputEvent e = web_input_event(event, 1);
            EXPECT_EQ(host_action(e.key, e.mods, true), k.action) << k.name;
            EXPECT_EQ(host_action(e.key, e.mods, false),
                      k.desktop_only ? HostAction::none : k.action)
                << k.name;
        }
        EXPECT_TRUE(named) << k.name << " has no name in the page";
    }
}

} // namespace
} // namespace rr
