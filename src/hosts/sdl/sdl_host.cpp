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

// How long the mouse pointer stays over the window after it last moved.
constexpr std::chrono::seconds pointer_shown_for{2};

struct SdlHost::Parts {
    explicit Parts(const HostOptions& o) : options(o), window(o) {
        audio.set_volume(options.volume, options.mute);
    }

    HostOptions options;
    std::function<void(const HostOptions&)> options_changed;
    SdlLibrary library;
    SdlWindow window;
    SdlGamepads gamepads;
    SdlAudio audio;
    KeyTranslator translator;
    FrameClock frame_clock;
    GameClock clock;
    bool pause_wanted = false;
    std::chrono::steady_clock::time_point pointer_moved = std::chrono::steady_clock::now();
    bool pointer_shown = true;

    void pump(KeyBuffer& keys);
    bool shared_event(const SDL_Event& event, std::chrono::steady_clock::time_point now);
    void handle_window_event(const SDL_WindowEvent& event);
    void host_key(KeyAction::Kind kind);
    void changed();
    void show_pointer(std::chrono::steady_clock::time_point now);
    void hold();
};

SdlHost::SdlHost(const HostOptions& options) : parts_(std::make_unique<Parts>(options)) {
    SDL_StartTextInput();
}

SdlHost::~SdlHost() = default;

void SdlHost::Parts::changed() {
    if (options_changed) options_changed(options);
}

void SdlHost::Parts::host_key(KeyAction::Kind kind) {
    switch (kind) {
    case KeyAction::Kind::toggle_fullscreen:
        options.fullscreen = !window.fullscreen();
        window.set_fullscreen(options.fullscreen);
        changed();
        break;
    case KeyAction::Kind::toggle_mute:
        options.mute = !options.mute;
        audio.set_volume(options.volume, options.mute);
        changed();
        break;
    case KeyAction::Kind::pause:
        pause_wanted = true;
        break;
    default:
        break;
    }
}

void SdlHost::Parts::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window.redraw();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Without the focus no button release arrives: stop any D-pad repeat now.
        gamepads.release_all();
        if (options.autopause) pause_wanted = true;
        break;
    // Not on SDL_WINDOWEVENT_HIDDEN: SDL hides the window when it makes it again for OpenGL.
    case SDL_WINDOWEVENT_MINIMIZED:
        if (options.autopause) pause_wanted = true;
        break;
    default:
        break;
    }
}

void SdlHost::Parts::show_pointer(std::chrono::steady_clock::time_point now) {
    const bool shown = !window.fullscreen() && now - pointer_moved < pointer_shown_for;
    if (shown == pointer_shown) return;
    pointer_shown = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// The events handled alike whether the game runs or is paused; false for the others.
bool SdlHost::Parts::shared_event(const SDL_Event& event,
                                  std::chrono::steady_clock::time_point now) {
    switch (event.type) {
    case SDL_QUIT:
        throw QuitRequested{};
    case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        return true;
    case SDL_RENDER_DEVICE_RESET:
        window.reset_device();
        return true;
    case SDL_MOUSEMOTION:
        pointer_moved = now;
        return true;
    default:
        return false;
    }
}

void SdlHost::Parts::pump(KeyBuffer& keys) {
    const auto now = std::chrono::steady_clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (shared_event(event, now)) continue;
        switch (event.type) {
        case SDL_KEYDOWN: {
            const KeyAction action = translator.key_down(event.key.keysym.sym, event.key.keysym.mod,
                                                         event.key.repeat != 0);
            if (action.kind == KeyAction::Kind::key)
                keys.push(action.key);
            else
                host_key(action.kind);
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
    show_pointer(now);
}

// Paused: time stands still for the game and the speaker is silent, the window shows the
// picture dimmed, and the process sleeps on SDL's events until a key (which the game never
// sees), a click or a controller's button resumes it. The host's own keys keep working.
void SdlHost::Parts::hold() {
    pause_wanted = false;
    clock.pause();
    audio.pause(true);
    window.show_paused(true);
    bool paused = true;
    while (paused) {
        SDL_Event event;
        // The timeout wakes the loop to hide a pointer left at rest.
        const bool got = SDL_WaitEventTimeout(&event, 500) != 0;
        const auto now = std::chrono::steady_clock::now();
        if (!got || shared_event(event, now)) {
            show_pointer(now);
            continue;
        }
        switch (event.type) {
        case SDL_KEYDOWN: {
            const KeyAction action = translator.key_down(event.key.keysym.sym, event.key.keysym.mod,
                                                         event.key.repeat != 0);
            if (action.kind == KeyAction::Kind::toggle_fullscreen ||
                action.kind == KeyAction::Kind::toggle_mute) {
                host_key(action.kind);
            } else if (event.key.repeat == 0) {
                translator.swallow_text();
                paused = false;
            }
            break;
        }
        case SDL_TEXTINPUT:
            translator.text_input(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            paused = false;
            break;
        default:
            break;
        }
        show_pointer(now);
    }
    pause_wanted = false;
    window.show_paused(false);
    audio.pause(false);
    clock.resume();
}

void SdlHost::set_icon(int width, int height, std::span<const std::uint8_t> rgba) {
    parts_->window.set_icon(width, height, rgba);
}

HostOptions SdlHost::options() const {
    HostOptions now = parts_->options;
    now.window = parts_->window.place();
    return now;
}

void SdlHost::on_options_changed(std::function<void(const HostOptions&)> changed) {
    parts_->options_changed = std::move(changed);
}

void SdlHost::next_frame(const Screen& screen, KeyBuffer& keys) {
    parts_->frame_clock.wait();
    parts_->window.present(screen);
    parts_->pump(keys);
    if (parts_->pause_wanted) parts_->hold();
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
