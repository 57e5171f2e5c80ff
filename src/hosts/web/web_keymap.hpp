#pragma once

#include <string_view>

#include "machine/keys.hpp"

namespace rr {

// What one key press in the page means: nothing for the game, a key for the buffer (and
// whether the browser's own use of it is cancelled), or the fullscreen switch.
struct WebKeyAction {
    enum class Kind { none, key, toggle_fullscreen };
    Kind kind = Kind::none;
    KeyCode key{};
    bool prevent_default = false;
    friend bool operator==(const WebKeyAction&, const WebKeyAction&) = default;
};

struct WebKeyEvent {
    std::string_view key; // the DOM's KeyboardEvent.key
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool repeat = false;
};

// Turns a keydown event into what the game gets, as the desktop's keyboard table says. The
// DOM's key already reflects shift, the layout and Num Lock. Ctrl+letter reaches the game
// but leaves the browser its shortcut; the keys the game uses otherwise do not scroll.
WebKeyAction translate_web_key(const WebKeyEvent& event);

} // namespace rr
