#pragma once

#include <optional>
#include <span>
#include <string>

#include "hosts/picture/picture_fit.hpp"
#include "settings/settings.hpp"

namespace rr {

// A display of the desktop, in the desktop's units: all of it, and the part left to windows
// by panels and docks.
struct DisplayArea {
    std::string name;
    Box bounds;
    Box usable;
};

// What the window manager puts around a window's inside: title bar and borders.
struct WindowFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// What the window is asked to be.
struct WindowWish {
    int scale = 0; // whole factors of 640x480; 0: as remembered, or the largest that fits
    bool integer_scale = false; // the largest that fits is then a whole factor too
    std::optional<WindowPlace> remembered;
    double pixels_per_unit =
        1; // drawable pixels in a unit of the desktop: 2 on one scaled to 200 %
};

// Where the window opens: its inside on the desktop, and the display it is on.
struct WindowChoice {
    Box box;
    int display = 0;
    std::string notice; // said once when the scale asked for does not fit; empty otherwise
};

// The window's size and place. With a scale, that many times 640x480 drawable pixels, or the
// largest whole factor that fits the display with its frame when that is too large. Without
// one, the remembered size and place when they still fit the display they were on (still
// there by name), or else the largest 4:3 size that fits (whole factors with integer scale),
// centred on the first display. Never smaller than 640x480 drawable pixels.
WindowChoice choose_window(std::span<const DisplayArea> displays, const WindowFrame& frame,
                           const WindowWish& wish);

// The window's inside at `box` on the desktop as it is remembered: on the display that holds
// its centre (else the first), from that display's corner.
WindowPlace window_place(std::span<const DisplayArea> displays, const Box& box);

} // namespace rr
