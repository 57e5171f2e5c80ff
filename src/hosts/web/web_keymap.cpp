#include "hosts/web/web_keymap.hpp"

#include <array>
#include <utility>

namespace rr {

namespace {

constexpr std::array<std::pair<std::string_view, KeyCode>, 24> named_keys = {{
    {"Enter", key_enter},    {"Escape", key_esc},       {"Backspace", key_backspace},
    {"Tab", key_tab},        {"ArrowUp", key_up},       {"ArrowDown", key_down},
    {"ArrowLeft", key_left}, {"ArrowRight", key_right}, {"Home", key_home},
    {"End", key_end},        {"PageUp", key_page_up},   {"PageDown", key_page_down},
    {"Insert", key_insert},  {"Delete", key_delete},    {"F1", key_function(1)},
    {"F2", key_function(2)}, {"F3", key_function(3)},   {"F4", key_function(4)},
    {"F5", key_function(5)}, {"F6", key_function(6)},   {"F7", key_function(7)},
    {"F8", key_function(8)}, {"F9", key_function(9)},   {"F10", key_function(10)},
}};

WebKeyAction game_key(KeyCode code, bool prevent_default = true) {
    return {WebKeyAction::Kind::key, code, prevent_default};
}

} // namespace

WebKeyAction translate_web_key(const WebKeyEvent& e) {
    if (e.key == "F11" || (e.alt && e.key == "Enter")) {
        if (e.repeat) return {WebKeyAction::Kind::none, {}, true};
        return {WebKeyAction::Kind::toggle_fullscreen, {}, true};
    }
    if (e.meta) return {};
    if (e.key.size() == 1 && e.key[0] >= ' ' && e.key[0] <= '~') {
        const char c = e.key[0];
        if (!e.ctrl || e.alt) return game_key(KeyCode::ascii(c));
        if (c >= 'a' && c <= 'z') return game_key(key_control(c), false);
        if (c >= 'A' && c <= 'Z')
            return game_key(key_control(static_cast<char>(c - 'A' + 'a')), false);
        return {};
    }
    for (const auto& [name, code] : named_keys)
        if (e.key == name) return game_key(code);
    return {};
}

} // namespace rr
