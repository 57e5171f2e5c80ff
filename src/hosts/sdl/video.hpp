#pragma once

namespace rr {

// Starts SDL's video on a driver that shows a window to someone: the one SDL_VIDEODRIVER
// names, or else the first of SDL's drivers that finds a display. Off-screen drivers are
// never picked by themselves, so a machine without a display fails here instead of
// running unseen. Throws std::runtime_error with the reason.
void start_video();

} // namespace rr
