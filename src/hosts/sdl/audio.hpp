#pragma once

#include <SDL.h>

#include "hosts/sound/tone_synth.hpp"

namespace rr {

// The speaker's output: 48 kHz mono from a ToneSynth that the audio callback shares with
// the game thread under the device's lock. Without an audio device it says so once on
// stderr and stays silent; nothing else changes.
class SdlAudio {
  public:
    static constexpr int sample_rate = 48000;

    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void queue(double hz, double seconds);
    void stop();
    // The level, 0..100 of the normal one, and whether it is muted.
    void set_volume(int volume, bool mute);
    // A paused device falls silent and later goes on where it stopped.
    void pause(bool paused);

  private:
    bool open_device();
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    ToneSynth synth_{sample_rate};
    SDL_AudioDeviceID device_ = 0;
};

} // namespace rr
