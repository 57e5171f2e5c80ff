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

// How the race's clocks went against its frames as it was played back: what a board needs
// to tell a slowed game or a stopped time of day from an honest one.
struct ReplayPace {
    // The frame of the last steady reading, and that reading in units; -1 when none.
    std::int64_t steady_frame = -1;
    std::int64_t steady_units = 0;
    // The frames of the first and the last time-of-day readings; -1 when none.
    std::int64_t first_tick_frame = -1;
    std::int64_t last_tick_frame = -1;
    // Ticks the time of day advanced from its first reading to its last, across midnight.
    std::int64_t ticks = 0;
    // Where both clocks were read: the last time-of-day reading that followed a steady one
    // (its frame, -1 when none, and the ticks advanced by then), and that steady reading
    // (its frame and units).
    std::int64_t paired_frame = -1;
    std::int64_t paired_ticks = 0;
    std::int64_t paired_steady_frame = -1;
    std::int64_t paired_units = 0;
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
    const ReplayPace& pace() const { return pace_; }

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
    ReplayPace pace_;
};

} // namespace rr
