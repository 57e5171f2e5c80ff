#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "machine/host.hpp"
#include "replays/replay.hpp"

namespace rr {

// Hashes the machine's state as the game has it at a frame: the screen, and the game's own
// numbers through whatever the caller adds.
using StateHasher = std::function<std::uint64_t(const Screen&)>;

// A host around another that can record what crosses the seam: each frame's keys and every
// clock reading. It always hands the game its clocks rounded as a replay keeps them, so that
// what the game saw while recording is exactly what a playback gives back.
class RecordingHost : public Host {
  public:
    explicit RecordingHost(Host& inner) : inner_(inner) {}

    void next_frame(const Screen& screen, KeyBuffer& keys) override;
    double steady_seconds() override;
    double time_of_day() override;
    void queue_tone(double hz, double seconds) override { inner_.queue_tone(hz, seconds); }
    void stop_sound() override { inner_.stop_sound(); }

    // Starts recording; gives the steady clock now, in units, which the stream counts from.
    std::int64_t start(StateHasher hasher);
    // From now on the recording stops by itself at the first frame the game waits for
    // without reading a clock since the frame before: a screen waiting for a key, its sound
    // played out. `stopped` is told then, before that frame is shown.
    void stop_when_waiting(std::function<void()> stopped);
    // `once` is told at the next frame, before it is shown, of the screen it shows.
    void at_next_frame(std::function<void(const Screen&)> once) {
        at_next_frame_ = std::move(once);
    }
    // Stops with the state hashed now, unless it stopped by itself.
    void stop(const Screen& screen);
    bool recording() const { return recording_; }
    // What is recorded so far, ending as if stopped at `screen`; the recording goes on.
    ReplayStream so_far(const Screen& screen) const;
    // What was recorded; the host records nothing until started again.
    ReplayStream take();

  private:
    Host& inner_;
    bool recording_ = false;
    bool stop_when_waiting_ = false;
    bool read_since_frame_ = false;
    std::int64_t last_units_ = 0;
    std::int64_t last_tick_ = 0;
    StateHasher hasher_;
    ReplayStream stream_;
    std::function<void()> stopped_;
    std::function<void(const Screen&)> at_next_frame_;
};

} // namespace rr
