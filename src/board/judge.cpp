#include "board/judge.hpp"

#include <cmath>
#include <cstdio>

#include "replays/replay_check.hpp"
#include "replays/replay_file.hpp"

namespace rr::board {

namespace {

constexpr double frame_seconds = 1.0 / 60;
constexpr double tolerance = 0.01;
// A tick of the time of day is about 55 ms; a reading may fall anywhere in its tick, at
// either end of a span.
constexpr double tick_rounding = 2 / clock_ticks_per_second;

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

std::optional<std::string> clock_trouble(const Replay& replay, const ReplayPace& pace) {
    // The steady clock from the race's start to its last reading, against the frames then.
    if (pace.steady_frame >= 0) {
        const double steady = steady_from_units(pace.steady_units - replay.start.steady_base);
        const double frames = static_cast<double>(pace.steady_frame) * frame_seconds;
        if (steady < frames * (1 - tolerance) - frame_seconds)
            return "its steady clock runs ahead of its frames: " + seconds_text(steady) + " for " +
                   std::to_string(pace.steady_frame) + " frames, which last " +
                   seconds_text(frames);
    }
    // The time of day across the frames that read it.
    if (pace.first_tick_frame >= 0) {
        const double day = static_cast<double>(pace.ticks) / clock_ticks_per_second;
        const double frames =
            static_cast<double>(pace.last_tick_frame - pace.first_tick_frame) * frame_seconds;
        if (day < frames * (1 - tolerance) - tick_rounding)
            return "its time of day does not advance with its clocks: " + seconds_text(day) +
                   " over frames that last " + seconds_text(frames);
    }
    // The time of day against the steady clock where both were read: from the first reading
    // of the time of day to the last that followed a steady one. The steady clock is known
    // at the start and at that steady reading; the few frames on either side are counted
    // at 60 a second.
    if (pace.paired_frame > pace.first_tick_frame && pace.first_tick_frame >= 0) {
        const double day = static_cast<double>(pace.paired_ticks) / clock_ticks_per_second;
        const double span = steady_from_units(pace.paired_units - replay.start.steady_base) +
                            static_cast<double>(pace.paired_frame - pace.paired_steady_frame -
                                                pace.first_tick_frame) *
                                frame_seconds;
        if (std::abs(day - span) > span * tolerance + tick_rounding + frame_seconds)
            return "its time of day does not advance with its steady clock: " + seconds_text(day) +
                   " against " + seconds_text(span);
    }
    return std::nullopt;
}

Verdict judge(std::span<const std::uint8_t> bytes) {
    Verdict verdict;
    Replay replay;
    try {
        replay = decode_replay(bytes);
    } catch (const ReplayError& e) {
        verdict.reason = e.what();
        return verdict;
    }
    if (const auto trouble = version_trouble(replay.game_version)) {
        verdict.reason = *trouble;
        return verdict;
    }
    ReplayCheck check;
    try {
        check = check_replay(replay);
    } catch (const ReplayError& e) {
        verdict.reason = e.what();
        return verdict;
    }
    if (!check.reproduces) {
        verdict.reason = check_line(replay, check);
        return verdict;
    }
    if (auto trouble = clock_trouble(replay, check.pace)) {
        verdict.reason = *trouble;
        return verdict;
    }
    verdict.verified = true;
    verdict.outcome = check.outcome;
    verdict.time =
        check.outcome == ReplayOutcome::won ? check.minutes * 6000 + check.hundredths : 0;
    verdict.speed = check.speed;
    verdict.hits = check.hits;
    return verdict;
}

} // namespace rr::board
