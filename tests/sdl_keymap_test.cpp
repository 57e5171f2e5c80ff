/*
 * Checks how KeyTranslator turns SDL key presses and typed text into keys for the game or actions
 * for the host, with no window or event loop. A press goes through key_down and gives one
 * KeyAction; typed characters go through text_input and give a list of key codes. The translator
 * keeps state between the two, since a press can swallow the text that follows it, so the tests
 * call them in the order SDL sends the events.
 */
#include <gtest/gtest.h>

#include "hosts/sdl/keymap.hpp"

namespace rr {
namespace {

// Short names for the kinds, so that an expected action reads as kind, then key code; the code is
// empty for every kind but key.
constexpr auto key = KeyAction::Kind::key;
constexpr auto fullscreen = KeyAction::Kind::toggle_fullscreen;
constexpr auto none = KeyAction::Kind::none;
constexpr auto mute = KeyAction::Kind::toggle_mute;
constexpr auto pause = KeyAction::Kind::pause;

// The whole action is compared, code as well as kind; mod is a mask that may combine several
// modifiers.
struct Case {
    const char* what;
    SDL_Keycode sym;
    Uint16 mod;
    KeyAction expected;
};

TEST(SdlKeymap, KeysTheGameSeesAndThoseItDoesNot) {
    // Rows marked as text expect none, because the character arrives through text_input and would
    // otherwise be typed twice. Ctrl with a letter gives its place in the alphabet, so Z gives 26,
    // but adding Alt makes it text again.
    const Case cases[] = {
        {"Enter", SDLK_RETURN, KMOD_NONE, {key, key_enter}},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {key, key_enter}},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, {key, key_esc}},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {key, KeyCode::ascii(8)}},
        {"Tab", SDLK_TAB, KMOD_NONE, {key, KeyCode::ascii(9)}},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, {key, KeyCode::ascii(1)}},
        {"Ctrl+Z", SDLK_z, KMOD_RCTRL | KMOD_SHIFT, {key, KeyCode::ascii(26)}},
        {"Up", SDLK_UP, KMOD_NONE, {key, key_up}},
        {"Down", SDLK_DOWN, KMOD_NONE, {key, key_down}},
        {"Left", SDLK_LEFT, KMOD_NONE, {key, key_left}},
        {"Right", SDLK_RIGHT, KMOD_SHIFT, {key, key_right}},
        {"Home", SDLK_HOME, KMOD_NONE, {key, KeyCode::extended('G')}},
        {"End", SDLK_END, KMOD_NONE, {key, KeyCode::extended('O')}},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, {key, KeyCode::extended('I')}},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, {key, KeyCode::extended('Q')}},
        {"Insert", SDLK_INSERT, KMOD_NONE, {key, KeyCode::extended('R')}},
        {"Delete", SDLK_DELETE, KMOD_NONE, {key, KeyCode::extended('S')}},
        {"F1", SDLK_F1, KMOD_NONE, {key, KeyCode::extended(';')}},
        {"F10", SDLK_F10, KMOD_NONE, {key, KeyCode::extended('D')}},
        {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, {key, key_up}},
        {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, {key, KeyCode::extended('Q')}},
        {"keypad 8, Num Lock on: text", SDLK_KP_8, KMOD_NUM, {none, {}}},
        {"a: text", SDLK_a, KMOD_NONE, {none, {}}},
        {"Shift+a: text", SDLK_a, KMOD_SHIFT, {none, {}}},
        {"Ctrl+Alt+a (AltGr): text", SDLK_a, KMOD_CTRL | KMOD_ALT, {none, {}}},
        {"F12", SDLK_F12, KMOD_NONE, {none, {}}},
        {"Shift alone", SDLK_LSHIFT, KMOD_SHIFT, {none, {}}},
        {"F11", SDLK_F11, KMOD_NONE, {fullscreen, {}}},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, {fullscreen, {}}},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, {fullscreen, {}}},
        {"Alt+M", SDLK_m, KMOD_LALT, {mute, {}}},
        {"Alt+Shift+M", SDLK_m, KMOD_RALT | KMOD_SHIFT, {mute, {}}},
        {"Ctrl+M: the game's 13", SDLK_m, KMOD_LCTRL, {key, KeyCode::ascii(13)}},
        {"Ctrl+Alt+M (AltGr): text", SDLK_m, KMOD_CTRL | KMOD_ALT, {none, {}}},
        {"Pause", SDLK_PAUSE, KMOD_NONE, {pause, {}}},
    };
    for (const Case& c : cases) {
        // A new translator for each row, so that no row depends on state left by the one before.
        KeyTranslator translator;
        EXPECT_EQ(translator.key_down(c.sym, c.mod, false), c.expected) << c.what;
    }
}

TEST(SdlKeymap, HeldHostKeysActOnceButHeldGameKeysRepeat) {
    KeyTranslator translator;
    // The last argument marks an auto-repeat; acting on it would flip fullscreen back and forth
    // while F11 is held.
    EXPECT_EQ(translator.key_down(SDLK_F11, KMOD_NONE, true).kind, none);
    EXPECT_EQ(translator.key_down(SDLK_RETURN, KMOD_ALT, true).kind, none);
    EXPECT_EQ(translator.key_down(SDLK_m, KMOD_ALT, true).kind, none);
    EXPECT_EQ(translator.key_down(SDLK_PAUSE, KMOD_NONE, true).kind, none);
    EXPECT_EQ(translator.key_down(SDLK_LEFT, KMOD_NONE, true), (KeyAction{key, key_left}));
}

TEST(SdlKeymap, TextGivesPrintableAsciiOnly) {
    KeyTranslator translator;
    const std::vector<KeyCode> expected{KeyCode::ascii('A'), KeyCode::ascii(' '),
                                        KeyCode::ascii('~'), KeyCode::ascii('z')};
    // Both bytes of the é are above 0x7F and are dropped, yet the z after them still comes
    // through.
    EXPECT_EQ(translator.text_input("A ~\xc3\xa9z"), expected); // é is not ASCII
    // 0x7F is ASCII but a control character; the printable range ends at ~, 0x7E.
    EXPECT_TRUE(translator.text_input("\x7f").empty());
}

TEST(SdlKeymap, CtrlLetterAndTheMuteKeyAreNotAlsoTypedAsText) {
    KeyTranslator translator;
    translator.key_down(SDLK_c, KMOD_LCTRL, false);
    EXPECT_TRUE(translator.text_input("c").empty());
    translator.key_down(SDLK_m, KMOD_LALT, false);
    EXPECT_TRUE(translator.text_input("m").empty());
    // A repeat of the mute key does nothing itself, but its text must still be swallowed.
    translator.key_down(SDLK_m, KMOD_LALT, true);
    EXPECT_TRUE(translator.text_input("m").empty());
    // The next press types as usual, whether or not a text event followed the last one.
    translator.key_down(SDLK_c, KMOD_LCTRL, false);
    // No text followed the Ctrl+C above, so this press has to end the swallowing or the d would be
    // lost.
    translator.key_down(SDLK_d, KMOD_NONE, false);
    EXPECT_EQ(translator.text_input("d"), std::vector<KeyCode>{KeyCode::ascii('d')});
}

} // namespace
} // namespace rr
