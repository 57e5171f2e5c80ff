#include "hosts/sdl/audio.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "settings/settings.hpp"

namespace rr {

namespace {

// Keeps the sound libraries' own complaints off stderr while a device is looked for; a
// failure is told in one line of ours instead.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without a saved copy stderr could not be restored, so it is then left alone.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        // Text still buffered has to go to /dev/null before the descriptor points back at the real
        // stderr.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

} // namespace

SdlAudio::SdlAudio() {
    // The QuietStderr inside open_device is gone by the time this returns, so the message below is
    // seen.
    if (!open_device()) {
        std::fprintf(stderr, "roadrumbler: no sound: %s\n", SDL_GetError());
        return;
    }
    // SDL opens a device paused; the callback delivers sound only from here on.
    SDL_PauseAudioDevice(device_, 0);
}

bool SdlAudio::open_device() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last 0 allows no change of format: SDL converts where the hardware differs, so fill can
    // count on mono floats at the rate synth_ was built with.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ != 0) return true;
    // Quitting the subsystem would clear the error that tells why.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetError("%s", reason.c_str());
    return false;
}

SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    // Closing ends the callbacks, which must happen before synth_ is destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    audio.synth_.render(reinterpret_cast<float*>(stream),
                        static_cast<std::size_t>(bytes) / sizeof(float));
}

void SdlAudio::queue(double hz, double seconds) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    synth_.queue(hz, seconds);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::stop() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    synth_.stop();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::set_volume(int volume, bool mute) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    synth_.set_gain(mute ? 0.0 : std::clamp(volume, 0, max_volume) / double(max_volume));
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::pause(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

} // namespace rr
