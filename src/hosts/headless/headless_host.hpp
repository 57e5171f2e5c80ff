#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "machine/host.hpp"

namespace rr {

// A host for tests, benchmarks and tools: virtual time that jumps a frame at a time
// instead of sleeping, keys from a script, and the tones played kept for inspection.
class HeadlessHost : public Host {
  public:
    struct Tone {
        double start; // steady seconds
        double hz;    // 0 for a rest
        double seconds;
    };

    explicit HeadlessHost(double time_of_day = 12 * 3600.0) : time_of_day_start_(time_of_day) {}

    void next_frame(const Screen& screen, KeyBuffer& keys) override;
    double steady_seconds() override { return static_cast<double>(frame_) / 60.0; }
    double time_of_day() override;
    void queue_tone(double hz, double seconds) override;
    void stop_sound() override;

    // Script: a key arrives in the key buffer at the given frame (the frame counter counts
    // next_frame calls, from 0).
    void press_at(std::int64_t frame, KeyCode key) { script_.emplace(frame, key); }
    // A key that arrives at the next frame.
    void press(KeyCode key) { press_at(frame_ + 1, key); }
    // Throws QuitRequested from next_frame once this many frames have passed.
    void set_frame_limit(std::int64_t frames) { frame_limit_ = frames; }
    // Called at every frame, after the keys of that frame have arrived.
    void on_frame(std::function<void(std::int64_t frame)> hook) { hook_ = std::move(hook); }
    // Sets the time of day now; virtual time runs on from it.
    void set_time_of_day(double seconds_since_midnight);

    std::int64_t frame() const { return frame_; }
    const std::vector<Tone>& tones() const { return tones_; }

  private:
    std::int64_t frame_ = 0;
    std::int64_t frame_limit_ = -1;
    double time_of_day_start_;
    std::multimap<std::int64_t, KeyCode> script_;
    std::function<void(std::int64_t)> hook_;
    std::vector<Tone> tones_;
    double sound_end_ = 0;
};

} // namespace rr
