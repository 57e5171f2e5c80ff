#include "hosts/sdl/keymap.hpp"

#include <array>
#include <optional>

namespace rr {

namespace {

std::optional<KeyCode> control_key(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return key_enter;
    case SDLK_ESCAPE:
        return key_esc;
    case SDLK_BACKSPACE:
        return key_backspace;
    case SDLK_TAB:
        return key_tab;
    case SDLK_UP:
        return key_up;
    case SDLK_DOWN:
        return key_down;
    case SDLK_LEFT:
        return key_left;
    case SDLK_RIGHT:
        return key_right;
    case SDLK_HOME:
        return key_home;
    case SDLK_END:
        return key_end;
    case SDLK_PAGEUP:
        return key_page_up;
    case SDLK_PAGEDOWN:
        return key_page_down;
    case SDLK_INSERT:
        return key_insert;
    case SDLK_DELETE:
        return key_delete;
    default:
        break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return key_function(1 + (sym - SDLK_F1));
    return std::nullopt;
}

// With Num Lock off the keypad is a second set of cursor keys.
SDL_Keycode keypad_as_cursor_key(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_KP_8:
        return SDLK_UP;
    case SDLK_KP_2:
        return SDLK_DOWN;
    case SDLK_KP_4:
        return SDLK_LEFT;
    case SDLK_KP_6:
        return SDLK_RIGHT;
    case SDLK_KP_7:
        return SDLK_HOME;
    case SDLK_KP_1:
        return SDLK_END;
    case SDLK_KP_9:
        return SDLK_PAGEUP;
    case SDLK_KP_3:
        return SDLK_PAGEDOWN;
    case SDLK_KP_0:
        return SDLK_INSERT;
    case SDLK_KP_PERIOD:
        return SDLK_DELETE;
    default:
        return sym;
    }
}

bool modifier(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

// Keys the desktop acts on itself, or that name no key at all.
bool system_key(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UNKNOWN:
    case SDLK_MUTE:
    case SDLK_VOLUMEUP:
    case SDLK_VOLUMEDOWN:
    case SDLK_AUDIONEXT:
    case SDLK_AUDIOPREV:
    case SDLK_AUDIOSTOP:
    case SDLK_AUDIOPLAY:
    case SDLK_AUDIOMUTE:
    case SDLK_AUDIOREWIND:
    case SDLK_AUDIOFASTFORWARD:
    case SDLK_BRIGHTNESSDOWN:
    case SDLK_BRIGHTNESSUP:
    case SDLK_KBDILLUMTOGGLE:
    case SDLK_KBDILLUMDOWN:
    case SDLK_KBDILLUMUP:
    case SDLK_DISPLAYSWITCH:
    case SDLK_EJECT:
    case SDLK_SLEEP:
    case SDLK_POWER:
    case SDLK_PRINTSCREEN:
        return true;
    default:
        return false;
    }
}

constexpr std::array<SdlTableKey, 7> table_keys = {{
    {SDLK_RETURN, TableKey::enter},
    {SDLK_KP_ENTER, TableKey::enter},
    {SDLK_F11, TableKey::f11},
    {SDLK_F12, TableKey::f12},
    {SDLK_PAUSE, TableKey::pause},
    {SDLK_p, TableKey::p},
    {SDLK_m, TableKey::m},
}};

TableKey table_key(SDL_Keycode sym) {
    for (const SdlTableKey& k : table_keys)
        if (k.sym == sym) return k.key;
    return TableKey::other;
}

} // namespace

std::span<const SdlTableKey> sdl_table_keys() {
    return table_keys;
}

InputEvent input_event(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    InputEvent e{InputEvent::Kind::key_up};
    e.code = key.scancode;
    if (event.type == SDL_KEYUP) return e;
    if (modifier(key.sym) || system_key(key.sym)) {
        e.kind = modifier(key.sym) ? InputEvent::Kind::modifier_down : InputEvent::Kind::system_key;
        return e;
    }
    e.kind = InputEvent::Kind::key_down;
    e.key = table_key(key.sym);
    e.mods = {(key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_ALT) != 0,
              (key.mod & KMOD_GUI) != 0};
    e.repeat = event.repeat != 0;
    return e;
}

std::optional<KeyCode> KeyTranslator::key_down(SDL_Keycode sym, Uint16 mod) {
    swallow_text_ = false;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        swallow_text_ = true;
        return key_control(static_cast<char>(sym));
    }
    if ((mod & KMOD_NUM) == 0) sym = keypad_as_cursor_key(sym);
    return control_key(sym);
}

std::vector<KeyCode> KeyTranslator::text_input(std::string_view utf8) {
    std::vector<KeyCode> keys;
    if (swallow_text_) {
        swallow_text_ = false;
        return keys;
    }
    // Each byte of a multi-byte UTF-8 character falls outside this range whether char is signed or
    // not, so such a character is dropped whole.
    for (const char c : utf8)
        if (c >= ' ' && c <= '~') keys.push_back(KeyCode::ascii(c));
    return keys;
}

} // namespace rr
