#include "hosts/sdl/keymap.hpp"

#include <optional>

namespace rr {

namespace {

KeyAction key(KeyCode code) {
    return {KeyAction::Kind::key, code};
}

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

} // namespace

KeyAction KeyTranslator::key_down(SDL_Keycode sym, Uint16 mod, bool repeat) {
    swallow_text_ = false;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
        if (repeat) return {};
        return {KeyAction::Kind::toggle_fullscreen, {}};
    }
    if (sym == SDLK_PAUSE) {
        if (repeat) return {};
        return {KeyAction::Kind::pause, {}};
    }
    // Alt+M, as Ctrl+M would be the game's 13; the game reads no Alt combination.
    if (alt && !ctrl && sym == SDLK_m) {
        swallow_text_ = true;
        if (repeat) return {};
        return {KeyAction::Kind::toggle_mute, {}};
    }
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        swallow_text_ = true;
        return key(key_control(static_cast<char>(sym)));
    }
    if ((mod & KMOD_NUM) == 0) sym = keypad_as_cursor_key(sym);
    if (const auto code = control_key(sym)) return key(*code);
    return {};
}

std::vector<KeyCode> KeyTranslator::text_input(std::string_view utf8) {
    std::vector<KeyCode> keys;
    if (swallow_text_) {
        swallow_text_ = false;
        return keys;
    }
    for (const char c : utf8)
        if (c >= ' ' && c <= '~') keys.push_back(KeyCode::ascii(c));
    return keys;
}

} // namespace rr
