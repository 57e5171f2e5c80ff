#include "hosts/sound/tone_synth.hpp"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {

// The correction that removes the aliasing of a unit step at phase 0, for a phase
// advance of dt per sample.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

ToneSynth::ToneSynth(int sample_rate)
    : rate_(sample_rate),
      ramp_samples_(std::max(1, static_cast<int>(std::lround(sample_rate * ramp_seconds)))) {}

double ToneSynth::quantised(double hz) {
    const double divisor = std::clamp(std::round(timer_hz / hz), 1.0, 65535.0);
    return timer_hz / divisor;
}

void ToneSynth::queue(double hz, double seconds) {
    if (seconds > 0) queue_.push_back({hz, seconds});
}

void ToneSynth::stop() {
    queue_.clear();
    carry_ = 0;
    const std::int64_t played = length_ - remaining_;
    length_ = std::min(length_, played + ramp_samples_);
    remaining_ = length_ - played;
}

void ToneSynth::start_next() {
    const Segment segment = queue_.front();
    queue_.pop_front();
    const double exact = segment.seconds * rate_ + carry_;
    length_ = static_cast<std::int64_t>(std::floor(exact));
    carry_ = exact - static_cast<double>(length_);
    remaining_ = length_;
    phase_ = 0;
    step_ = 0;
    if (segment.hz > 0) {
        const double step = quantised(segment.hz) / rate_;
        // A note at or above half the sample rate cannot be played; it stays silent.
        if (step < 0.5) step_ = step;
    }
}

float ToneSynth::next_sample() {
    const std::int64_t i = length_ - remaining_;
    --remaining_;
    if (step_ == 0) return 0.0f;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += poly_blep(phase_, step_);
    value -= poly_blep(std::fmod(phase_ + 0.5, 1.0), step_);
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    const double ramp = static_cast<double>(ramp_samples_);
    const double gain = std::min({1.0, (i + 1) / ramp, (length_ - i) / ramp});
    return static_cast<float>(peak * gain_ * gain * value);
}

void ToneSynth::render(float* out, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n) {
        while (remaining_ == 0 && !queue_.empty()) start_next();
        if (remaining_ == 0) {
            // The queue has run dry: the next tone starts afresh on a whole sample.
            carry_ = 0;
            std::fill(out + n, out + count, 0.0f);
            return;
        }
        out[n] = next_sample();
    }
}

} // namespace rr
