#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "replays/replay.hpp"

namespace rr {

// The replay file: a header, the race's start, the stream and its hashes. Every number is
// little-endian; counts and deltas are unsigned LEB128, signed ones zig-zagged first.
inline constexpr std::uint8_t replay_format_version = 1;
// Longer files are refused unread, and so are streams of more frames (100 minutes).
inline constexpr std::size_t max_replay_bytes = 256 * 1024;
inline constexpr std::int64_t max_replay_frames = 100 * 60 * 60;

// Why bytes are not a replay, in words for the one line that tells it.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "won", "lost" or "abandoned", as a replay's name and the board say it.
const char* outcome_name(ReplayOutcome outcome);

std::vector<std::uint8_t> encode_replay(const Replay& replay);
// Throws ReplayError for anything but a whole, well-formed replay of this format.
Replay decode_replay(std::span<const std::uint8_t> bytes);

} // namespace rr
