#pragma once

#include <string_view>
#include <vector>

namespace rr {

// The music clock: 1193180 / 2048 ticks a second.
inline constexpr double music_ticks_per_second = 1193180.0 / 2048.0;

// One stretch of the speaker's timeline: a tone, or a rest when hz is 0.
struct ToneSegment {
    double hz;
    double ticks; // on the music clock
    friend bool operator==(const ToneSegment&, const ToneSegment&) = default;
};

// Parses a tune ("l10aggbgg..." ) into its segments. Throws IllegalFunctionCall on
// anything the notation does not define and on a length outside 1..64.
std::vector<ToneSegment> parse_music(std::string_view tune);

} // namespace rr
