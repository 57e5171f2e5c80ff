#pragma once

namespace rr {

// What the game remembers between runs, with the values of a first run.
struct Settings {
    bool fullscreen = false;
    int scale = 0; // the window's size in whole factors of 640x480; 0: the largest that fits
    int volume = 100;
    bool mute = false;

    bool operator==(const Settings&) const = default;
};

// The largest whole factor of the window's size: 7680x5760, beyond an 8K screen.
constexpr int max_scale = 12;

} // namespace rr
