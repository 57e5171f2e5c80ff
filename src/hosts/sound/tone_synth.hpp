#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace rr {

// The speaker as a sample generator: tones and rests queued back to back, each a
// band-limited square wave at the frequency the timer's divisor gives, with a short
// linear ramp at both ends of a note. Not thread-safe: the owner locks around it.
class ToneSynth {
  public:
    static constexpr double timer_hz = 1193180.0;
    static constexpr double peak = 0.3;
    static constexpr double ramp_seconds = 0.001;

    explicit ToneSynth(int sample_rate);

    // Appends a tone, or a rest when hz is 0, after whatever is queued or playing.
    void queue(double hz, double seconds);
    // Forgets the queue and ends the playing note within one ramp.
    void stop();
    // Fills `out` with the next samples; silence once the queue has run out.
    void render(float* out, std::size_t count);
    bool idle() const { return remaining_ == 0 && queue_.empty(); }
    // Scales the output: 1 is the normal level, 0 silence. Takes effect at the next sample.
    void set_gain(double gain) { gain_ = gain; }

    // The frequency the speaker really plays for a requested one.
    static double quantised(double hz);

  private:
    struct Segment {
        double hz;
        double seconds;
    };

    void start_next();
    float next_sample();

    int rate_;
    double gain_ = 1.0;
    int ramp_samples_;
    std::deque<Segment> queue_;
    double carry_ = 0; // fraction of a sample the segments so far fell short of
    // The segment playing
    double step_ = 0; // phase advance per sample; 0 for silence
    double phase_ = 0;
    std::int64_t length_ = 0;
    std::int64_t remaining_ = 0;
};

} // namespace rr
