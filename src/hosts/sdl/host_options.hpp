#pragma once

#include "settings/settings.hpp"

namespace rr {

// How the desktop host shows the picture and plays the sound: the player's settings. The
// desktop program fills them from the settings file and the command line; the host reports
// the changes the player makes while playing (fullscreen, mute) through
// SdlHost::on_options_changed, and where the window was left through SdlHost::options.
using HostOptions = Settings;

} // namespace rr
