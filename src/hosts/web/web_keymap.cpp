#include "hosts/web/web_keymap.hpp"

#include <array>
#include <utility>

namespace rr {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode code;
    bool played; // the game plays with it, so the browser's use of it is cancelled
};

constexpr std::array<NamedKey, 24> named_keys = {{
    {"Enter", key_enter, true},          {"Escape", key_esc, true},
    {"ArrowUp", key_up, true},           {"ArrowDown", key_down, true},
    {"ArrowLeft", key_left, true},       {"ArrowRight", key_right, true},
    {"Backspace", key_backspace, false}, {"Tab", key_tab, false},
    {"Home", key_home, false},           {"End", key_end, false},
    {"PageUp", key_page_up, false},      {"PageDown", key_page_down, false},
    {"Insert", key_insert, false},       {"Delete", key_delete, false},
    {"F1", key_function(1), false},      {"F2", key_function(2), false},
    {"F3", key_function(3), false},      {"F4", key_function(4), false},
    {"F5", key_function(5), false},      {"F6", key_function(6), false},
    {"F7", key_function(7), false},      {"F8", key_function(8), false},
    {"F9", key_function(9), false},      {"F10", key_function(10), false},
}};

constexpr std::array<std::string_view, 12> modifier_keys = {
    "Shift",    "Control", "Alt",        "AltGraph", "Meta",  "OS",
    "CapsLock", "NumLock", "ScrollLock", "Fn",       "Super", "Hyper",
};

bool printable(std::string_view key) {
    return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

// The letter a key is labelled with: the character it types, or with Alt (which types other
// characters on some systems) the physical key.
char letter(const WebKeyEvent& e) {
    if (printable(e.key) && !e.alt) return static_cast<char>(e.key[0] | 0x20);
    if (e.code.size() == 4 && e.code.substr(0, 3) == "Key")
        return static_cast<char>(e.code[3] | 0x20);
    if (printable(e.key)) return static_cast<char>(e.key[0] | 0x20);
    return 0;
}

constexpr std::array<WebTableKey, 6> table_keys = {{
    {"Enter", TableKey::enter},
    {"F11", TableKey::f11},
    {"F12", TableKey::f12},
    {"Pause", TableKey::pause},
    {"p", TableKey::p},
    {"m", TableKey::m},
}};

TableKey table_key(const WebKeyEvent& e) {
    const char labelled = letter(e);
    for (const WebTableKey& k : table_keys)
        if (k.name.size() == 1 ? labelled == k.name[0] : e.key == k.name) return k.key;
    return TableKey::other;
}

} // namespace

WebKeyAction translate_web_key(const WebKeyEvent& e) {
    const bool alt_gr = e.ctrl && e.alt; // AltGr arrives as Ctrl+Alt on some systems
    if (e.meta || (e.alt && !alt_gr)) return {};
    if (printable(e.key)) {
        const char c = e.key[0];
        if (!e.ctrl || alt_gr) return {true, KeyCode::ascii(c), true};
        if (c >= 'a' && c <= 'z') return {true, key_control(c), false};
        if (c >= 'A' && c <= 'Z')
            return {true, key_control(static_cast<char>(c - 'A' + 'a')), false};
        return {};
    }
    for (const NamedKey& k : named_keys)
        if (e.key == k.name) return {true, k.code, k.played && !e.ctrl};
    return {};
}

std::span<const WebTableKey> web_table_keys() {
    return table_keys;
}

InputEvent web_input_event(const WebKeyEvent& e, int code) {
    for (std::string_view m : modifier_keys)
        if (e.key == m) return {InputEvent::Kind::modifier_down};
    return {
        InputEvent::Kind::key_down, table_key(e), {e.shift, e.ctrl, e.alt, e.meta}, e.repeat, code};
}

int web_key_code(std::string_view code, std::string_view key) {
    const std::string_view name = code.empty() ? key : code;
    unsigned hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(hash & 0x7fffffff);
}

} // namespace rr
