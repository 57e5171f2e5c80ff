#include "replays/playback_host.hpp"

namespace rr {

void PlaybackHost::next_frame(const Screen& screen, KeyBuffer& keys) {
    if (frame_ == stream_.frames) throw ReplayEnded{};
    if (hasher_ && frame_ > 0 && frame_ % frames_between_hashes == 0 &&
        hasher_(screen) !=
            stream_.hashes[static_cast<std::size_t>(frame_ / frames_between_hashes - 1)])
        throw ReplayDiverged{frame_};
    if (shown_ != nullptr) {
        KeyBuffer typed;
        shown_->next_frame(screen, typed);
        while (typed.size() > 0)
            if (typed.pop() == key_esc) throw QuitRequested{};
    }
    for (; next_key_ < stream_.keys.size() && stream_.keys[next_key_].frame == frame_; ++next_key_)
        keys.push(stream_.keys[next_key_].key);
    ++frame_;
}

double PlaybackHost::steady_seconds() {
    if (next_steady_ < stream_.steady.size()) {
        pace_.steady_frame = frame_;
        pace_.steady_units = stream_.steady[next_steady_++];
        return steady_from_units(pace_.steady_units);
    }
    overrun();
    return steady_from_units(stream_.steady.empty() ? start_.steady_base : stream_.steady.back());
}

double PlaybackHost::time_of_day() {
    if (clock_reads_ >= stream_.clock_reads) {
        overrun();
        return time_of_day_of_tick(tick_);
    }
    if (clock_reads_ == 0) {
        tick_ = stream_.first_tick;
        pace_.first_tick_frame = frame_;
    }
    if (next_change_ < stream_.tick_changes.size() &&
        stream_.tick_changes[next_change_].read == clock_reads_) {
        const std::int64_t tick = stream_.tick_changes[next_change_++].tick;
        pace_.ticks += tick >= tick_ ? tick - tick_ : tick + last_clock_tick + 1 - tick_;
        tick_ = tick;
    }
    pace_.last_tick_frame = frame_;
    if (pace_.steady_frame >= 0) {
        pace_.paired_frame = frame_;
        pace_.paired_ticks = pace_.ticks;
        pace_.paired_steady_frame = pace_.steady_frame;
        pace_.paired_units = pace_.steady_units;
    }
    ++clock_reads_;
    return time_of_day_of_tick(tick_);
}

void PlaybackHost::queue_tone(double hz, double seconds) {
    if (shown_ != nullptr) shown_->queue_tone(hz, seconds);
}

void PlaybackHost::stop_sound() {
    if (shown_ != nullptr) shown_->stop_sound();
}

bool PlaybackHost::used_up() const {
    return overrun_frame_ < 0 && frame_ == stream_.frames &&
           next_steady_ == stream_.steady.size() && clock_reads_ == stream_.clock_reads;
}

void PlaybackHost::overrun() {
    if (overrun_frame_ < 0) overrun_frame_ = frame_;
}

} // namespace rr
