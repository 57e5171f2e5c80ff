#include "replays/recording_host.hpp"

#include <algorithm>
#include <utility>

namespace rr {

void RecordingHost::before_frame(const Screen& screen) {
    if (std::exchange(frame_marked_, false) && events_) events_->frame_due(screen);
    if (recording_ && stop_when_waiting_ && !read_since_frame_) {
        stop(screen);
        if (events_) events_->stopped();
    }
    read_since_frame_ = false;
}

void RecordingHost::next_frame(const Screen& screen, KeyBuffer& keys) {
    before_frame(screen);
    const std::size_t waiting = keys.size();
    inner_.next_frame(screen, keys);
    if (!recording_) return;
    // The frame's state, which the frame does not change, once the frame has come.
    const std::int64_t frame = stream_.frames;
    if (frame > 0 && frame % frames_between_hashes == 0) stream_.hashes.push_back(hasher_(screen));
    KeyBuffer arrived = keys;
    for (std::size_t i = 0; i < waiting; ++i) arrived.pop();
    while (arrived.size() > 0) stream_.keys.push_back({frame, arrived.pop()});
    ++stream_.frames;
}

double RecordingHost::steady_seconds() {
    last_units_ = std::max(last_units_, steady_units(inner_.steady_seconds()));
    if (recording_) stream_.steady.push_back(last_units_);
    read_since_frame_ = true;
    return steady_from_units(last_units_);
}

double RecordingHost::time_of_day() {
    const std::int64_t tick =
        std::clamp<std::int64_t>(clock_tick(inner_.time_of_day()), 0, last_clock_tick);
    if (recording_) {
        if (stream_.clock_reads == 0)
            stream_.first_tick = tick;
        else if (tick != last_tick_)
            stream_.tick_changes.push_back({stream_.clock_reads, tick});
        ++stream_.clock_reads;
    }
    last_tick_ = tick;
    read_since_frame_ = true;
    return time_of_day_of_tick(tick);
}

std::int64_t RecordingHost::start(StateHasher hasher) {
    stream_ = {};
    hasher_ = std::move(hasher);
    recording_ = true;
    stop_when_waiting_ = false;
    frame_marked_ = false;
    last_units_ = std::max(last_units_, steady_units(inner_.steady_seconds()));
    return last_units_;
}

ReplayStream RecordingHost::lend(const Screen& screen) {
    stream_.final_hash = hasher_(screen);
    return std::move(stream_);
}

void RecordingHost::stop(const Screen& screen) {
    if (!recording_) return;
    stream_.final_hash = hasher_(screen);
    recording_ = false;
}

ReplayStream RecordingHost::take() {
    recording_ = false;
    stop_when_waiting_ = false;
    frame_marked_ = false;
    return std::exchange(stream_, {});
}

} // namespace rr
