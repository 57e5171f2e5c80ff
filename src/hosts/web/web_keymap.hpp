#pragma once

#include <string_view>

#include <span>

#include "hosts/input/input_router.hpp"
#include "machine/keys.hpp"

namespace rr {

// What one key press in the page gives the game: a key for the buffer or none, and whether
// the browser's own use of it is cancelled.
struct WebKeyAction {
    bool is_key = false;
    KeyCode key{};
    bool prevent_default = false;
    friend bool operator==(const WebKeyAction&, const WebKeyAction&) = default;
};

struct WebKeyEvent {
    std::string_view key{};  // the DOM's KeyboardEvent.key
    std::string_view code{}; // the DOM's KeyboardEvent.code, the physical key
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;
    bool repeat = false;
};

// Turns a keydown event into what the game gets, as the desktop's keyboard table says. The
// DOM's key already reflects shift, the layout and Num Lock. Only the keys the game plays
// with (the arrows, Enter, Esc and the printable keys) are kept from the browser; every other
// key reaches the game, if it has a code, and keeps the browser's meaning too: F5 reloads,
// Tab moves the focus, Ctrl+letter is the browser's shortcut. With Alt or the system key a
// key is the browser's alone (Alt+Left goes back), except AltGr's characters.
WebKeyAction translate_web_key(const WebKeyEvent& event);

// The page's names for the keys of the host's table: the DOM's key, or a letter, which names
// the key labelled with it.
struct WebTableKey {
    std::string_view name;
    TableKey key;
};
std::span<const WebTableKey> web_table_keys();

// The keydown event as the router reads it: a lone modifier, or a key with the host's name
// for it. `code` pairs a press with its release.
InputEvent web_input_event(const WebKeyEvent& event, int code);

// A number for the DOM's physical key name, the same for its press and its release.
int web_key_code(std::string_view code, std::string_view key);

} // namespace rr
