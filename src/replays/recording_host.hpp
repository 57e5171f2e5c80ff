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

// Told of what a recording host does by itself, before the frame it does it at is shown.
class RecordingEvents {
  public:
    virtual ~RecordingEvents() = default;
    // The frame asked for with mark_next_frame has come; `screen` is what it shows.
    virtual void frame_due(const Screen& screen) = 0;
    // The recording stopped by itself, the game waiting.
    virtual void stopped() = 0;
};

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

    // Where what the host does by itself is told; none when not given.
    void tell(RecordingEvents* events) { events_ = events; }
    // Starts recording; gives the steady clock now, in units, which the stream counts from.
    std::int64_t start(StateHasher hasher);
    // From now on the recording stops by itself at the first frame the game waits for
    // without reading a clock since the frame before: a screen waiting for a key, its sound
    // played out.
    void stop_when_waiting() {
        stop_when_waiting_ = true;
        read_since_frame_ = true;
    }
    // The next frame is told as frame_due.
    void mark_next_frame() { frame_marked_ = true; }
    // Stops with the state hashed now, unless it stopped by itself.
    void stop(const Screen& screen);
    bool recording() const { return recording_; }
    // Lends what is recorded so far, ending as if stopped at `screen`, without copying it:
    // the recording goes on once it is given back, which must come before the frame.
    ReplayStream lend(const Screen& screen);
    void give_back(ReplayStream stream) { stream_ = std::move(stream); }
    // What was recorded; the host records nothing until started again.
    ReplayStream take();

  private:
    // What is due before a frame is shown: the frame marked, a stop once the game waits.
    void before_frame(const Screen& screen);

    Host& inner_;
    bool recording_ = false;
    bool stop_when_waiting_ = false;
    bool read_since_frame_ = false;
    bool frame_marked_ = false;
    RecordingEvents* events_ = nullptr;
    std::int64_t last_units_ = 0;
    std::int64_t last_tick_ = 0;
    StateHasher hasher_;
    ReplayStream stream_;
};

} // namespace rr
