/*
 * Drives the clocks, the scripted keys and the tone log from one frame counter that next_frame
 * advances, so real time has no effect on a run.
 */
#include "hosts/headless/headless_host.hpp"

#include <algorithm>
#include <cmath>

namespace rr {

void HeadlessHost::next_frame(const Screen&, KeyBuffer& keys) {
    // Checked before the count goes up: with a limit of 3, three calls pass and the fourth throws.
    if (frame_limit_ >= 0 && frame_ >= frame_limit_) throw QuitRequested{};
    ++frame_;
    for (auto it = script_.begin(); it != script_.end() && it->first <= frame_;) {
        keys.push(it->second);
        it = script_.erase(it);
    }
    if (hook_) hook_(frame_);
}

double HeadlessHost::time_of_day() {
    const double t = std::fmod(time_of_day_start_ + steady_seconds(), 86400.0);
    return t < 0 ? t + 86400.0 : t;
}

void HeadlessHost::set_time_of_day(double seconds_since_midnight) {
    time_of_day_start_ = seconds_since_midnight - steady_seconds();
}

void HeadlessHost::queue_tone(double hz, double seconds) {
    // A tone waits for the one before: queued at 1.0 s with sound lasting until 1.25 s, it starts
    // at 1.25.
    const double start = std::max(steady_seconds(), sound_end_);
    tones_.push_back({start, hz, seconds});
    sound_end_ = start + seconds;
}

void HeadlessHost::stop_sound() {
    // The log keeps the cut tones at full length; only the next start time changes.
    sound_end_ = steady_seconds();
}

} // namespace rr
