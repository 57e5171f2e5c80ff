#pragma once

#include <cstdint>

#include "machine/host.hpp"
#include "replays/recording_host.hpp"
#include "replays/replay.hpp"

namespace rr {

// Thrown at the frame where the recording ended.
struct ReplayEnded {};

// Thrown at the first frame whose state differs from the recording's hash there.
struct ReplayDiverged {
    std::int64_t frame;
};

// Hands the game a recorded race back: each frame's keys and every clock reading, in the
// order they were recorded, with no real clock behind them. With a host to show it on,
// each frame waits for that host's frame, and is shown and heard there; that host's keys
// never reach the game, and Esc among them ends the playback with QuitRequested.
class PlaybackHost : public Host {
  public:
    // With a hasher, every recorded hash is checked at its frame.
    PlaybackHost(const ReplayStart& start, const ReplayStream& stream, StateHasher hasher = {},
                 Host* shown = nullptr)
        : start_(start), stream_(stream), hasher_(std::move(hasher)), shown_(shown) {}

    void next_frame(const Screen& screen, KeyBuffer& keys) override;
    double steady_seconds() override;
    double time_of_day() override;
    void queue_tone(double hz, double seconds) override;
    void stop_sound() override;

    std::int64_t frame() const { return frame_; }
    // The first frame at which the game asked for a reading the recording does not have,
    // or -1.
    std::int64_t overrun_frame() const { return overrun_frame_; }
    // Every frame and every reading recorded has been handed to the game, no more.
    bool used_up() const;

  private:
    void overrun();

    const ReplayStart& start_;
    const ReplayStream& stream_;
    StateHasher hasher_;
    Host* shown_;
    std::int64_t frame_ = 0;
    std::size_t next_key_ = 0;
    std::size_t next_steady_ = 0;
    std::int64_t clock_reads_ = 0;
    std::size_t next_change_ = 0;
    std::int64_t tick_ = 0;
    std::int64_t overrun_frame_ = -1;
};

} // namespace rr
