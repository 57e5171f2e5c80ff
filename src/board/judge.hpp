#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "replays/playback_host.hpp"
#include "replays/replay.hpp"

namespace rr::board {

// What the board decides about a race once it has run it again. The numbers are the
// re-run's, never the file's header; they are set only for a verified race.
struct Verdict {
    bool verified = false;
    ReplayOutcome outcome = ReplayOutcome::abandoned;
    int time = 0; // hundredths of a second; 0 unless won
    int speed = 0;
    int hits = 0;
    std::string reason; // why it was refused
};

// Why the race's clocks do not keep pace with its frames, or nothing: its steady clock may
// not run ahead of its frames (a slowed game passing for a fast one), and its time of day
// must advance with its steady clock, each within 1 % and a reading's rounding.
std::optional<std::string> clock_trouble(const Replay& replay, const ReplayPace& pace);

// Reads, checks and runs the race again as --verify does, with the board's own checks on top.
Verdict judge(std::span<const std::uint8_t> bytes);

} // namespace rr::board
