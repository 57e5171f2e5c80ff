#pragma once

#include "machine/keys.hpp"
#include "machine/screen.hpp"

namespace rr {

// Thrown by a host when the player closes the window or the process is asked to stop.
struct QuitRequested {};

// The seam to the real world: frames, input, time and sound. The machine calls nothing else.
class Host {
  public:
    virtual ~Host() = default;

    // Waits for the next frame of the steady 60 Hz frame clock, presents `screen` if it
    // changed since the last present, and moves typed keys into `keys`. May throw
    // QuitRequested. Every poll for a key comes through here, so the game's polling loops
    // run once a frame.
    virtual void next_frame(const Screen& screen, KeyBuffer& keys) = 0;

    // Seconds on a steady clock; only differences matter.
    virtual double steady_seconds() = 0;

    // Local time of day in seconds since midnight, with its fraction.
    virtual double time_of_day() = 0;

    // Appends a square-wave tone (or a rest when hz is 0) to what the speaker plays.
    virtual void queue_tone(double hz, double seconds) = 0;

    // Silences the speaker and forgets what was queued.
    virtual void stop_sound() = 0;
};

} // namespace rr
