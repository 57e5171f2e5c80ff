#pragma once

#include <SDL.h>

#include <chrono>
#include <map>
#include <optional>

#include "hosts/input/pad_repeat.hpp"
#include "machine/keys.hpp"

namespace rr {

// Game controllers as a second keyboard: the D-pad gives the arrows (repeating while
// held), A or Start gives Enter, B or Back gives Esc. Controllers are opened as they are
// plugged in, including those present at start.
class SdlGamepads {
  public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Takes a controller event; gives the key it means, if any.
    std::optional<KeyCode> handle(const SDL_Event& event, PadRepeat::Clock::time_point now);
    // The D-pad repeat due by `now`, if any.
    std::optional<KeyCode> repeat(PadRepeat::Clock::time_point now) { return repeat_.due(now); }
    void release_all() { repeat_.release_all(); }
    // Whether a D-pad direction is held, repeating.
    bool held() const { return repeat_.held(); }

  private:
    bool enabled_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    PadRepeat repeat_;
};

} // namespace rr
