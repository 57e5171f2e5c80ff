#pragma once

#include <cstdint>
#include <span>

namespace rr {

// A picture for the window manager: 8-bit red, green, blue and alpha, row by row.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;
};

// The race's car as the window's icon, the field around it transparent: drawn at build time
// by make_icons, as the desktop's icons are, so the game draws nothing to make it.
extern const WindowIcon window_icon;

} // namespace rr
