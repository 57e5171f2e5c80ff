#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/host.hpp"
#include "replays/playback_host.hpp"
#include "replays/replay.hpp"

namespace rr {

// What a replay's race gives when it is run again.
struct ReplayCheck {
    bool reproduces = false;
    // The first frame whose state differs from the recording's, or -1 when none did (a
    // claimed outcome that differs, say).
    std::int64_t differs_at = -1;
    ReplayOutcome outcome = ReplayOutcome::abandoned;
    int minutes = 0;
    int hundredths = 0;
    int speed = 0;
    int hits = 0;
    std::uint64_t final_hash = 0;
    ReplayPace pace; // how its clocks went against its frames
};

// The versions of the game whose races run by this build's rules, this build's own first.
// A replay that any of them made is run again and judged; a new version whose rules change
// the race starts the list afresh.
inline constexpr std::array<std::string_view, 1> same_rules_versions{"2.0"};

// Why a race that the game of `version` recorded cannot be judged by a build of
// `same_rules`, or nothing when it can: a version of other rules, or a text that is no
// version at all (digits, a dot, digits: "1.9", never "2 0").
std::optional<std::string>
version_trouble(std::string_view version,
                std::span<const std::string_view> same_rules = same_rules_versions);

// Runs the race again on a machine of its own with no real clock, checking every hash and
// the outcome, the time, the speed and the hits that the replay claims. Throws ReplayError
// when its version is one this build cannot judge, or the game's part of its start is
// damaged.
ReplayCheck check_replay(const Replay& replay);

// Plays the race on `shown` at that host's pace, with its picture and sound, through the
// outcome screen. Esc there ends it early; so does QuitRequested, which passes through.
void watch_replay(const Replay& replay, Host& shown);

// "won 0:58.11, speed 4, hits 2", "lost, speed 3, hits 5", "abandoned, speed 3, hits 1".
std::string outcome_text(ReplayOutcome outcome, int minutes, int hundredths, int speed, int hits);
std::string claimed_text(const Replay& replay);
// The one line --verify prints: the outcome, the version that made the race when it is not
// this build's, and what does not reproduce.
std::string check_line(const Replay& replay, const ReplayCheck& check);

} // namespace rr
