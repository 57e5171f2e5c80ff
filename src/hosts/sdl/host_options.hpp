#pragma once

namespace rr {

// How the desktop host shows the picture and plays the sound. The desktop program fills it
// from the settings file and the command line; the host reports changes the player makes
// while playing (fullscreen, mute, the window's size) through SdlHost::on_options_changed.
struct HostOptions {
    bool fullscreen = false;
    int scale = 0; // the window's size in whole factors of 640x480; 0: the largest that fits
    bool integer_scale = false; // whole factors only, instead of filling the largest 4:3 rectangle
    int volume = 100;           // 0..100 of the normal level
    bool mute = false;
    bool autopause = true; // pause while the window has no focus or is minimised
};

} // namespace rr
