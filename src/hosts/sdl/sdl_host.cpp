#include "hosts/sdl/sdl_host.hpp"

#include <SDL.h>

#include <chrono>

#include "hosts/common/frame_clock.hpp"
#include "hosts/common/game_clock.hpp"
#include "hosts/sdl/audio.hpp"
#include "hosts/sdl/gamepad.hpp"
#include "hosts/sdl/keymap.hpp"
#include "hosts/sdl/video.hpp"
#include "hosts/sdl/window.hpp"
#include "machine/illegal.hpp"

namespace rr {

namespace {

// SDL itself, started first and stopped last. Its signal handlers turn SIGINT and
// SIGTERM into a quit event.
struct SdlLibrary {
    SdlLibrary() {
        try {
            start_video();
        } catch (...) {
            SDL_Quit();
            throw;
        }
    }
    ~SdlLibrary() { SDL_Quit(); }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

} // namespace

struct SdlHost::Parts {
    explicit Parts(const HostOptions& o) : options(o), window(o) {}

    HostOptions options;
    std::function<void(const HostOptions&)> options_changed;
    SdlLibrary library;
    SdlWindow window;
    SdlGamepads gamepads;
    SdlAudio audio;
    KeyTranslator translator;
    FrameClock frame_clock;
    GameClock clock;

    void pump(KeyBuffer& keys);
};

SdlHost::SdlHost(const HostOptions& options) : parts_(std::make_unique<Parts>(options)) {
    SDL_StartTextInput();
}

SdlHost::~SdlHost() = default;

void SdlHost::Parts::pump(KeyBuffer& keys) {
    const auto now = std::chrono::steady_clock::now();
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                window.redraw();
            // Without the focus no button release arrives: stop any D-pad repeat now.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) gamepads.release_all();
            break;
        case SDL_RENDER_DEVICE_RESET:
            window.reset_device();
            break;
        case SDL_KEYDOWN: {
            const KeyAction action = translator.key_down(event.key.keysym.sym, event.key.keysym.mod,
                                                         event.key.repeat != 0);
            if (action.kind == KeyAction::Kind::key) keys.push(action.key);
            if (action.kind == KeyAction::Kind::toggle_fullscreen) window.set_fullscreen(!window.fullscreen());
            break;
        }
        case SDL_TEXTINPUT:
            for (const KeyCode key : translator.text_input(event.text.text)) keys.push(key);
            break;
        default:
            if (const auto key = gamepads.handle(event, now)) keys.push(*key);
            break;
        }
    }
    if (const auto key = gamepads.repeat(now)) keys.push(*key);
    if (quit) throw QuitRequested{};
}

void SdlHost::set_icon(int width, int height, std::span<const std::uint8_t> rgba) {
    parts_->window.set_icon(width, height, rgba);
}

void SdlHost::on_options_changed(std::function<void(const HostOptions&)> changed) {
    parts_->options_changed = std::move(changed);
}

void SdlHost::next_frame(const Screen& screen, KeyBuffer& keys) {
    parts_->frame_clock.wait();
    parts_->window.present(screen);
    parts_->pump(keys);
}

double SdlHost::steady_seconds() {
    return parts_->clock.seconds();
}

double SdlHost::time_of_day() {
    return parts_->clock.time_of_day();
}

void SdlHost::queue_tone(double hz, double seconds) {
    parts_->audio.queue(hz, seconds);
}

void SdlHost::stop_sound() {
    parts_->audio.stop();
}

} // namespace rr
