#include <gtest/gtest.h>

#include <optional>

#include "hosts/sdl/keymap.hpp"

namespace rr {
namespace {

struct Case {
    const char* what;
    SDL_Keycode sym;
    Uint16 mod;
    std::optional<KeyCode> expected;
};

TEST(SdlKeymap, KeysTheGameSeesAndThoseTypedAsText) {
    const Case cases[] = {
        {"Enter", SDLK_RETURN, KMOD_NONE, key_enter},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, key_enter},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, key_esc},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, KeyCode::ascii(8)},
        {"Tab", SDLK_TAB, KMOD_NONE, KeyCode::ascii(9)},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, KeyCode::ascii(1)},
        {"Ctrl+Z", SDLK_z, KMOD_RCTRL | KMOD_SHIFT, KeyCode::ascii(26)},
        {"Ctrl+M: the game's 13", SDLK_m, KMOD_LCTRL, KeyCode::ascii(13)},
        {"Up", SDLK_UP, KMOD_NONE, key_up},
        {"Down", SDLK_DOWN, KMOD_NONE, key_down},
        {"Left", SDLK_LEFT, KMOD_NONE, key_left},
        {"Right", SDLK_RIGHT, KMOD_SHIFT, key_right},
        {"Home", SDLK_HOME, KMOD_NONE, KeyCode::extended('G')},
        {"End", SDLK_END, KMOD_NONE, KeyCode::extended('O')},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, KeyCode::extended('I')},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, KeyCode::extended('Q')},
        {"Insert", SDLK_INSERT, KMOD_NONE, KeyCode::extended('R')},
        {"Delete", SDLK_DELETE, KMOD_NONE, KeyCode::extended('S')},
        {"F1", SDLK_F1, KMOD_NONE, KeyCode::extended(';')},
        {"F10", SDLK_F10, KMOD_NONE, KeyCode::extended('D')},
        {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, key_up},
        {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, KeyCode::extended('Q')},
        {"keypad 8, Num Lock on: text", SDLK_KP_8, KMOD_NUM, std::nullopt},
        {"a: text", SDLK_a, KMOD_NONE, std::nullopt},
        {"Shift+a: text", SDLK_a, KMOD_SHIFT, std::nullopt},
        {"Ctrl+Alt+a (AltGr): text", SDLK_a, KMOD_CTRL | KMOD_ALT, std::nullopt},
        {"F12", SDLK_F12, KMOD_NONE, std::nullopt},
    };
    for (const Case& c : cases) {
        KeyTranslator translator;
        EXPECT_EQ(translator.key_down(c.sym, c.mod), c.expected) << c.what;
    }
}

SDL_KeyboardEvent keyboard(SDL_Keycode sym, Uint16 mod, Uint32 type = SDL_KEYDOWN) {
    SDL_KeyboardEvent event{};
    event.type = type;
    event.keysym.sym = sym;
    event.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.keysym.mod = mod;
    return event;
}

// The desktop's keys as a real keyboard sends them, through the host's table.
TEST(SdlKeymap, TheHostsKeysAndTheModifiersAlone) {
    using Kind = InputEvent::Kind;
    const struct {
        const char* what;
        SDL_Keycode sym;
        Uint16 mod;
        Kind kind;
        HostAction action;
    } cases[] = {
        {"left Alt alone", SDLK_LALT, KMOD_LALT, Kind::modifier_down, HostAction::none},
        {"AltGr alone", SDLK_RALT, KMOD_RALT, Kind::modifier_down, HostAction::none},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, Kind::modifier_down, HostAction::none},
        {"Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, Kind::modifier_down, HostAction::none},
        {"the system key alone", SDLK_LGUI, KMOD_LGUI, Kind::modifier_down, HostAction::none},
        {"Caps Lock", SDLK_CAPSLOCK, KMOD_NONE, Kind::modifier_down, HostAction::none},
        {"volume up", SDLK_VOLUMEUP, KMOD_NONE, Kind::system_key, HostAction::none},
        {"play", SDLK_AUDIOPLAY, KMOD_NONE, Kind::system_key, HostAction::none},
        {"Print Screen", SDLK_PRINTSCREEN, KMOD_NONE, Kind::system_key, HostAction::none},
        {"F11", SDLK_F11, KMOD_NONE, Kind::key_down, HostAction::fullscreen},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, Kind::key_down, HostAction::fullscreen},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM, Kind::key_down,
         HostAction::fullscreen},
        {"Pause", SDLK_PAUSE, KMOD_NONE, Kind::key_down, HostAction::pause},
        {"Alt+P", SDLK_p, KMOD_LALT, Kind::key_down, HostAction::pause},
        {"Alt+M", SDLK_m, KMOD_LALT, Kind::key_down, HostAction::mute},
        {"Alt+Shift+M", SDLK_m, KMOD_RALT | KMOD_SHIFT, Kind::key_down, HostAction::mute},
        {"Ctrl+Alt+M (AltGr)", SDLK_m, KMOD_CTRL | KMOD_ALT, Kind::key_down, HostAction::none},
        {"Super+M", SDLK_m, KMOD_LGUI | KMOD_LALT, Kind::key_down, HostAction::none},
        {"F12", SDLK_F12, KMOD_NONE, Kind::key_down, HostAction::screenshot},
        {"Enter", SDLK_RETURN, KMOD_NONE, Kind::key_down, HostAction::none},
        {"M", SDLK_m, KMOD_NONE, Kind::key_down, HostAction::none},
    };
    for (const auto& c : cases) {
        const InputEvent e = input_event(keyboard(c.sym, c.mod));
        EXPECT_EQ(e.kind, c.kind) << c.what;
        EXPECT_EQ(host_action(e.key, e.mods, true), c.action) << c.what;
    }
    const InputEvent down = input_event(keyboard(SDLK_p, KMOD_LALT));
    const InputEvent up = input_event(keyboard(SDLK_p, KMOD_NONE, SDL_KEYUP));
    EXPECT_EQ(up.kind, InputEvent::Kind::key_up);
    EXPECT_EQ(up.code, down.code);
}

// Each key of the host's table has a name on the desktop: a key added to the table and not
// here fails.
TEST(SdlKeymap, EveryHostKeyOfTheTableHasAName) {
    for (const HostKey& k : host_keys()) {
        bool named = false;
        for (const SdlTableKey& s : sdl_table_keys()) {
            if (s.key != k.key) continue;
            named = true;
            const InputEvent e = input_event(keyboard(s.sym, k.alt ? KMOD_LALT : KMOD_NONE));
            EXPECT_EQ(e.kind, InputEvent::Kind::key_down) << k.name;
            EXPECT_EQ(host_action(e.key, e.mods, true), k.action) << k.name;
        }
        EXPECT_TRUE(named) << k.name << " has no name on the desktop";
    }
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

TEST(SdlKeymap, CtrlLetterIsNotAlsoTypedAsText) {
    KeyTranslator translator;
    translator.key_down(SDLK_c, KMOD_LCTRL);
    EXPECT_TRUE(translator.text_input("c").empty());
    // The next press types as usual, whether or not a text event followed the last one.
    translator.key_down(SDLK_c, KMOD_LCTRL);
    translator.key_down(SDLK_d, KMOD_NONE);
    EXPECT_EQ(translator.text_input("d"), std::vector<KeyCode>{KeyCode::ascii('d')});
}

} // namespace
} // namespace rr
