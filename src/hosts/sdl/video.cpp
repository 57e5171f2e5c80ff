/*
 * Starts SDL's video by trying its drivers in SDL's own order until one succeeds, and collects
 * each failure's message for the exception if none does. A driver already chosen through the hint,
 * which SDL also reads from the environment, is the only choice tried.
 */
#include "hosts/sdl/video.hpp"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr {

namespace {

bool worth_trying(std::string_view driver) {
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") return false;
    // Without either variable there is no compositor to reach, and the attempt would
    // only print a complaint of its own.
    if (driver == "wayland")
        return std::getenv("WAYLAND_DISPLAY") != nullptr ||
               std::getenv("XDG_RUNTIME_DIR") != nullptr;
    return true;
}

} // namespace

void start_video() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("no display: ") + SDL_GetError());
        return;
    }
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!worth_trying(driver)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // Reset after success and failure alike: a hint left set would send a later call into the
        // branch above and confine it to this driver.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) return;
        reasons += reasons.empty() ? "" : "; ";
        reasons += SDL_GetError();
    }
    throw std::runtime_error("no display (" + reasons + ")");
}

} // namespace rr
