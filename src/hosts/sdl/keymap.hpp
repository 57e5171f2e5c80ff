#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include <span>

#include "hosts/input/input_router.hpp"
#include "machine/keys.hpp"

namespace rr {

// The desktop's names for the keys of the host's table.
struct SdlTableKey {
    SDL_Keycode sym;
    TableKey key;
};
std::span<const SdlTableKey> sdl_table_keys();

// A key event as the router reads it: a modifier alone, or a key with the modifiers held and
// which of the host's keys it is.
InputEvent input_event(const SDL_KeyboardEvent& event);

// Turns SDL keyboard events into key codes. Printable characters come from text input,
// so shift and the keyboard layout are right; everything else comes from the key symbol.
class KeyTranslator {
  public:
    // The game's key for a key that is not typed as text, if it has one.
    std::optional<KeyCode> key_down(SDL_Keycode sym, Uint16 mod);
    // The printable ASCII characters of a text-input event, in order.
    std::vector<KeyCode> text_input(std::string_view utf8);

  private:
    // Set after Ctrl+letter: a text event for the same press must not add the letter.
    bool swallow_text_ = false;
};

} // namespace rr
