#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/keys.hpp"
#include "machine/screen.hpp"

namespace rr {

// A race as it crossed the seam, enough to run it again exactly: what it inherited from the
// screens before it, and each frame's keys and every clock reading in the order the game
// asked for them. The game's own part of the inheritance travels as bytes the hosts do not read.

enum class ReplayOutcome : std::uint8_t { won = 0, lost = 1, abandoned = 2 };

// The steady clock as a replay keeps it: whole 4096ths of a second. A recording hands the
// game the same rounded value it keeps, so a playback hands back the very same number.
inline constexpr double steady_units_per_second = 4096;
inline std::int64_t steady_units(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds * steady_units_per_second));
}
inline double steady_from_units(std::int64_t units) {
    return static_cast<double>(units) / steady_units_per_second;
}

// The time of day as a replay keeps it: whole ticks of 65536/1193180 s since midnight, which
// is all the game's clock tells apart. A tick is handed to the game as its middle.
inline constexpr double clock_ticks_per_second = 1193180.0 / 65536.0;
inline constexpr std::int64_t last_clock_tick = 1573040; // the last tick before midnight
inline std::int64_t clock_tick(double seconds_since_midnight) {
    return static_cast<std::int64_t>(std::floor(seconds_since_midnight * clock_ticks_per_second));
}
inline double time_of_day_of_tick(std::int64_t tick) {
    return (static_cast<double>(tick) + 0.5) / clock_ticks_per_second;
}

// What the machine holds when PLAY is chosen.
struct ReplayStart {
    std::uint32_t random_state = 0; // 24 bits
    Palette palette{};
    std::uint8_t text_colour = 15;
    std::vector<KeyCode> keys; // waiting in the buffer, oldest first
    // When a tone of the race before still sounds, the steady second its timeline ends.
    std::optional<double> sound_end;
    std::int64_t steady_base = 0; // the steady clock at the start, in units
};

struct TimedKey {
    std::int64_t frame; // the frame, counted from 0, at which the key entered the buffer
    KeyCode key;
    friend bool operator==(const TimedKey&, const TimedKey&) = default;
};

// From reading `read` on (counted from 0), the time of day reads `tick`.
struct TickChange {
    std::int64_t read;
    std::int64_t tick;
    friend bool operator==(const TickChange&, const TickChange&) = default;
};

// A frame is one wait of the game for the next 60 Hz frame. Before every 60th (frames 60,
// 120, ... up to the last) and at the end, the machine's state is hashed.
inline constexpr std::int64_t frames_between_hashes = 60;

struct ReplayStream {
    std::int64_t frames = 0;
    std::int64_t clock_reads = 0;
    std::int64_t first_tick = 0;
    std::vector<TickChange> tick_changes;
    std::vector<std::int64_t> steady; // each steady reading, in units
    std::vector<TimedKey> keys;
    std::vector<std::uint64_t> hashes; // before frames 60, 120, ...
    std::uint64_t final_hash = 0;

    // How many hashes a stream of `frames` frames carries before its end.
    static std::int64_t hashes_for(std::int64_t frames) {
        return frames > 0 ? (frames - 1) / frames_between_hashes : 0;
    }
};

struct Replay {
    std::string game_version;
    ReplayOutcome outcome = ReplayOutcome::abandoned;
    // The time as the win screen printed it; 0 unless won.
    int minutes = 0;
    int hundredths = 0;
    // At the race's end.
    int speed = 0;
    int hits = 0;
    ReplayStart start;
    std::vector<std::uint8_t> game_state;
    ReplayStream stream;
};

} // namespace rr
