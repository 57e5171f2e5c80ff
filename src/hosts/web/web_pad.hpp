#pragma once

#include <array>
#include <cstdint>

#include "machine/keys.hpp"

namespace rr {

// A gamepad in the browser's standard layout, read as the desktop reads one: the D-pad gives
// the arrows, repeating while held; A or Start gives Enter; B or Back gives Esc.
struct WebPadButton {
    int index; // in the standard layout's buttons
    KeyCode key;
    bool repeats;
};
inline constexpr std::array<WebPadButton, 8> web_pad_buttons = {{
    {12, key_up, true},
    {13, key_down, true},
    {14, key_left, true},
    {15, key_right, true},
    {0, key_enter, false}, // A
    {9, key_enter, false}, // Start
    {1, key_esc, false},   // B
    {8, key_esc, false},   // Back
}};

// What changed between two readings of the pads' buttons (bit i: button i held on any pad):
// for each of web_pad_buttons, in its order, whether it went down or up.
struct WebPadChange {
    const WebPadButton* button;
    bool down;
};
// Calls `each` for every change, releases first so that a press seen in the same reading
// starts its repeat after the release of another.
template <typename Each>
void web_pad_changes(std::uint32_t was, std::uint32_t now, Each each) {
    for (const bool down : {false, true})
        for (const WebPadButton& b : web_pad_buttons) {
            const std::uint32_t bit = 1u << b.index;
            if ((was & bit) != (now & bit) && ((now & bit) != 0) == down)
                each(WebPadChange{&b, down});
        }
}

} // namespace rr
