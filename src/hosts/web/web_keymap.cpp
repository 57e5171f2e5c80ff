/*
 * Translates one keydown by the first rule that matches: the fullscreen keys, then anything with
 * the meta key, then printable ASCII, then the table of named keys. The order matters, as
 * Alt+Enter would otherwise be found in the table as a plain Enter.
 */
#include "hosts/web/web_keymap.hpp"

#include <array>
#include <utility>

namespace rr {

namespace {

constexpr std::array<std::pair<std::string_view, KeyCode>, 24> named_keys = {{
    {"Enter", key_enter},
    {"Escape", key_esc},
    {"Backspace", KeyCode::ascii(8)},
    {"Tab", KeyCode::ascii(9)},
    {"ArrowUp", key_up},
    {"ArrowDown", key_down},
    {"ArrowLeft", key_left},
    {"ArrowRight", key_right},
    {"Home", KeyCode::extended('G')},
    {"End", KeyCode::extended('O')},
    {"PageUp", KeyCode::extended('I')},
    {"PageDown", KeyCode::extended('Q')},
    {"Insert", KeyCode::extended('R')},
    {"Delete", KeyCode::extended('S')},
    {"F1", KeyCode::extended(';')},
    {"F2", KeyCode::extended('<')},
    {"F3", KeyCode::extended('=')},
    {"F4", KeyCode::extended('>')},
    {"F5", KeyCode::extended('?')},
    {"F6", KeyCode::extended('@')},
    {"F7", KeyCode::extended('A')},
    {"F8", KeyCode::extended('B')},
    {"F9", KeyCode::extended('C')},
    {"F10", KeyCode::extended('D')},
}};

WebKeyAction game_key(KeyCode code, bool prevent_default = true) {
    return {WebKeyAction::Kind::key, code, prevent_default};
}

} // namespace

WebKeyAction translate_web_key(const WebKeyEvent& e) {
    // A held key repeats and would flip fullscreen back and forth, so repeats do nothing but still
    // keep the browser from acting.
    if (e.key == "F11" || (e.alt && e.key == "Enter")) {
        if (e.repeat) return {WebKeyAction::Kind::none, {}, true};
        return {WebKeyAction::Kind::toggle_fullscreen, {}, true};
    }
    if (e.meta) return {};
    // A character outside ASCII takes several bytes in UTF-8, so it fails the size test and ends
    // as no key.
    if (e.key.size() == 1 && e.key[0] >= ' ' && e.key[0] <= '~') {
        const char c = e.key[0];
        // AltGr can be reported as Ctrl and Alt together, so with both down the character itself
        // is taken.
        if (!e.ctrl || e.alt) return game_key(KeyCode::ascii(c));
        // Ctrl+C gives 'c' - 'a' + 1 = 3, the same code in either case.
        if (c >= 'a' && c <= 'z')
            return game_key(KeyCode::ascii(static_cast<char>(c - 'a' + 1)), false);
        if (c >= 'A' && c <= 'Z')
            return game_key(KeyCode::ascii(static_cast<char>(c - 'A' + 1)), false);
        return {};
    }
    for (const auto& [name, code] : named_keys)
        if (e.key == name) return game_key(code);
    return {};
}

} // namespace rr
