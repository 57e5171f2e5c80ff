#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "hosts/sound/tone_synth.hpp"

namespace rr {
namespace {

constexpr int rate = 48000;

// Renders until the synth has nothing left to play.
std::vector<float> play_out(ToneSynth& synth) {
    std::vector<float> out;
    // Renders one sample at a time, so the size of the result is the exact length of what was
    // queued.
    while (!synth.idle()) {
        float sample = 0;
        synth.render(&sample, 1);
        out.push_back(sample);
    }
    return out;
}

// The amplitude of the `hz` component of `samples`.
double amplitude_at(const std::vector<float>& samples, double hz) {
    // Correlates the samples with a cosine and a sine, so the phase does not matter; 2 / N scales
    // a pure tone of amplitude A back to A. A negative hz only flips the sign of im and gives the
    // same result.
    double re = 0, im = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double w = 2 * std::numbers::pi * hz * static_cast<double>(n) / rate;
        re += samples[n] * std::cos(w);
        im += samples[n] * std::sin(w);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(samples.size());
}

// A tone has one such edge per period, so over one second the count is its frequency.
int rising_edges(const std::vector<float>& samples) {
    int edges = 0;
    for (std::size_t n = 1; n < samples.size(); ++n) edges += samples[n - 1] <= 0 && samples[n] > 0;
    return edges;
}

TEST(SdlToneSynth, FrequencyIsQuantisedToTheTimerDivisor) {
    // The divisor is the nearest whole number: 1193180 / 1976 is 603.8 and becomes 604, not 603.
    EXPECT_DOUBLE_EQ(ToneSynth::quantised(1000), 1193180.0 / 1193);
    EXPECT_DOUBLE_EQ(ToneSynth::quantised(37), 1193180.0 / 32248);
    EXPECT_DOUBLE_EQ(ToneSynth::quantised(1976), 1193180.0 / 604);
}

TEST(SdlToneSynth, BackToBackSegmentsKeepTheirExactTotalLength) {
    ToneSynth synth(rate);
    // Clock ticks of sound: 33 music-clock ticks, 2718.7 samples each.
    const double tick = 33 * 2048 / 1193180.0;
    // The fraction of a sample left by each segment has to carry over to the next. Rounding each
    // one down by itself would give 27180 samples in place of 27188.
    for (int i = 0; i < 10; ++i) synth.queue(i % 2 ? 0 : 440, tick);
    EXPECT_EQ(play_out(synth).size(), static_cast<std::size_t>(std::floor(10 * tick * rate)));
}

TEST(SdlToneSynth, ToneHasItsPitchAndVolumeAndRampsAtBothEnds) {
    ToneSynth synth(rate);
    synth.queue(440, 1.0);
    const auto out = play_out(synth);
    ASSERT_EQ(out.size(), 48000u);
    EXPECT_NEAR(rising_edges(out), ToneSynth::quantised(440), 1.5);
    const float peak = *std::max_element(out.begin(), out.end());
    EXPECT_GT(peak, 0.28f);
    EXPECT_LE(peak, 0.3f);
    EXPECT_LT(std::abs(out.front()), 0.3f / 40);
    EXPECT_LT(std::abs(out.back()), 0.3f / 40);
    // Full volume one millisecond in.
    const auto first_ms = std::max_element(out.begin() + 48, out.begin() + 48 + 110);
    // The 110 samples searched hold a whole period of 440 Hz, about 109 samples, so a peak falls
    // inside wherever the wave stands.
    EXPECT_GT(*first_ms, 0.28f);
}

TEST(SdlToneSynth, GainScalesTheLevelAtOnceAndZeroMutes) {
    ToneSynth synth(rate);
    synth.queue(440, 1.0);
    const auto peak_of = [&synth](double gain) {
        synth.set_gain(gain);
        std::vector<float> out(4800);
        synth.render(out.data(), out.size());
        return *std::max_element(out.begin(), out.end());
    };
    const float full = peak_of(1.0);
    EXPECT_NEAR(peak_of(0.5), full / 2, 0.01f);
    EXPECT_EQ(peak_of(0.0), 0.0f);
    // Muted, the tone went on unheard: it ends when it would have.
    EXPECT_NEAR(peak_of(1.0), full, 0.01f);
    // Four windows of 4800 samples are gone, the muted one included, which leaves 28800.
    EXPECT_EQ(play_out(synth).size(), 48000u - 4 * 4800u);
}

TEST(SdlToneSynth, RestsAndAnEmptyQueueAreSilent) {
    ToneSynth synth(rate);
    synth.queue(0, 0.01);
    const auto rest = play_out(synth);
    EXPECT_EQ(rest.size(), 480u);
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](float s) { return s == 0; }));
    // Filled with 1, so the test fails if render leaves the buffer alone instead of writing
    // silence.
    std::vector<float> after(256, 1.0f);
    synth.render(after.data(), after.size());
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0; }));
}

TEST(SdlToneSynth, HighNotesDoNotAlias) {
    ToneSynth synth(rate);
    synth.queue(3100, 1.0);
    const auto out = play_out(synth);
    const double f = ToneSynth::quantised(3100); // 3099.2 Hz
    // A plain square's 15th harmonic (46.5 kHz) folds back to 1512 Hz at 1/15 of the
    // fundamental's amplitude.
    const double alias = 15 * f - rate;
    // alias is about -1512, and amplitude_at treats both signs alike. The limit of 1/200 is far
    // below the 1/15 that a plain square would show.
    EXPECT_LT(amplitude_at(out, alias), amplitude_at(out, f) / 200);
}

TEST(SdlToneSynth, StopForgetsTheQueueAndEndsTheNoteWithinARamp) {
    ToneSynth synth(rate);
    synth.queue(440, 1.0);
    synth.queue(880, 1.0);
    std::vector<float> start(1000);
    synth.render(start.data(), start.size());
    synth.stop();
    const auto tail = play_out(synth);
    // 48 samples are one millisecond at this rate, while nearly two seconds of sound were still
    // queued.
    EXPECT_LE(tail.size(), 48u);
    std::vector<float> after(4800, 1.0f);
    synth.render(after.data(), after.size());
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0; }));
}

TEST(SdlToneSynth, NotesAboveHalfTheSampleRateAreSilentButKeepTheirLength) {
    ToneSynth synth(rate);
    synth.queue(30000, 0.01);
    const auto out = play_out(synth);
    EXPECT_EQ(out.size(), 480u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

} // namespace
} // namespace rr
