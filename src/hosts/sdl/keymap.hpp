#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "machine/keys.hpp"

namespace rr {

// What one key press means: nothing for the game, a key for the buffer, or one of the
// host's own: the window's fullscreen switch (F11, Alt+Enter), the sound's mute switch
// (Alt+M) and the pause (Pause).
struct KeyAction {
    enum class Kind { none, key, toggle_fullscreen, toggle_mute, pause };
    Kind kind = Kind::none;
    KeyCode key{};
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// Turns SDL keyboard events into key codes. Printable characters come from text input,
// so shift and the keyboard layout are right; everything else comes from the key symbol.
class KeyTranslator {
  public:
    KeyAction key_down(SDL_Keycode sym, Uint16 mod, bool repeat);
    // The printable ASCII characters of a text-input event, in order.
    std::vector<KeyCode> text_input(std::string_view utf8);
    // The text of the press just seen must not reach the game either.
    void swallow_text() { swallow_text_ = true; }

  private:
    // Set after Ctrl+letter and Alt+M: a text event for the same press must not add the letter.
    bool swallow_text_ = false;
};

} // namespace rr
