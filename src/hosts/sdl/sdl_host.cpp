#include "hosts/sdl/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/input/host_input.hpp"
#include "hosts/pacing/game_clock.hpp"
#include "hosts/pacing/pass_pacer.hpp"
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

using Clock = std::chrono::steady_clock;
using Kind = InputEvent::Kind;

// An SDL event in the router's terms; nothing for the events it has no say in.
std::optional<InputEvent> input_event_of(const SDL_Event& event, Uint32 stop_event) {
    if (event.type == stop_event) return InputEvent{Kind::suspend};
    switch (event.type) {
    case SDL_QUIT:
        return InputEvent{Kind::quit};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return input_event(event.key);
    case SDL_TEXTINPUT:
        return InputEvent{Kind::text};
    case SDL_MOUSEBUTTONDOWN:
        return InputEvent{Kind::click};
    case SDL_CONTROLLERBUTTONDOWN:
        return InputEvent{Kind::pad_down};
    case SDL_CONTROLLERBUTTONUP:
        return InputEvent{Kind::pad_up};
    case SDL_CONTROLLERDEVICEADDED:
        return InputEvent{Kind::pad_added};
    case SDL_CONTROLLERDEVICEREMOVED:
        return InputEvent{Kind::pad_removed};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return InputEvent{Kind::focus_lost};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return InputEvent{Kind::focus_gained};
        // Not SDL_WINDOWEVENT_HIDDEN: SDL hides the window when it makes it again for OpenGL.
        case SDL_WINDOWEVENT_MINIMIZED:
            return InputEvent{Kind::hidden};
        case SDL_WINDOWEVENT_RESTORED:
            return InputEvent{Kind::shown};
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

} // namespace

// How long the mouse pointer stays over the window after it last moved.
constexpr std::chrono::seconds pointer_shown_for{2};
// How long a notice stays over the picture.
constexpr std::chrono::seconds notice_shown_for{5};

struct SdlHost::Parts final : InputSide {
    explicit Parts(const Settings& o)
        : options(o), window(o), input({o.autopause, true}, *this),
          stop_event(SDL_RegisterEvents(1)), notice_event(SDL_RegisterEvents(1)) {
        audio.set_volume(options.volume, options.mute);
    }

    Settings options;
    std::function<void(const Settings&)> options_changed;
    std::function<void(const Screen&)> screenshot;
    std::function<void()> stop;
    SdlLibrary library;
    SdlWindow window;
    SdlGamepads gamepads;
    SdlAudio audio;
    KeyTranslator translator;
    PassPacer pacer;
    GameClock clock;
    HostInput input;
    Uint32 stop_event;
    Uint32 notice_event; // wakes the game's thread for the notices of other threads
    std::mutex notices_lock;
    std::vector<std::string> notices; // told by other threads, for the next frame
    const Screen* screen = nullptr;   // the frame's screen, while next_frame runs
    KeyBuffer* held_keys = nullptr;   // the frame's keys, while the game is held
    KeyBuffer early;                  // the keys of the event that ended an idle sleep
    Clock::time_point pointer_moved = Clock::now();
    bool pointer_shown = true;
    std::optional<Clock::time_point> notice_until;

    void handle(const SDL_Event& event, KeyBuffer& keys, Clock::time_point now);
    void pass(const SDL_Event& event, KeyBuffer& keys, Clock::time_point now);
    void handle_window_event(const SDL_WindowEvent& event);
    void changed();
    void upkeep(Clock::time_point now);
    void show_notice(std::string_view text);

    void act(HostAction action) override;
    void release_held() override { gamepads.release_all(); }
    void freeze(bool frozen) override;
    void dim(bool paused) override { window.show_paused(paused); }
    void wait_for_input() override;
    void stop_process() override {
        if (stop) stop();
    }
};

SdlHost::SdlHost(const Settings& options) : parts_(std::make_unique<Parts>(options)) {
    SDL_StartTextInput();
}

SdlHost::~SdlHost() = default;

void SdlHost::Parts::changed() {
    if (options_changed) options_changed(options);
}

void SdlHost::Parts::act(HostAction action) {
    switch (action) {
    case HostAction::fullscreen:
        options.fullscreen = !window.fullscreen();
        window.set_fullscreen(options.fullscreen);
        changed();
        break;
    case HostAction::mute:
        options.mute = !options.mute;
        audio.set_volume(options.volume, options.mute);
        changed();
        break;
    case HostAction::screenshot:
        if (screenshot && screen) screenshot(*screen);
        break;
    case HostAction::pause: // the router's own
    case HostAction::none:
        break;
    }
}

void SdlHost::Parts::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window.redraw();
        break;
    default:
        break;
    }
}

// The event as it goes when the router lets it pass: a key or its text to the game, a
// controller's event to the controllers, a window's to the window.
void SdlHost::Parts::pass(const SDL_Event& event, KeyBuffer& keys, Clock::time_point now) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (const auto key = translator.key_down(event.key.keysym.sym, event.key.keysym.mod))
            keys.push(*key);
        break;
    case SDL_TEXTINPUT:
        for (const KeyCode key : translator.text_input(event.text.text)) keys.push(key);
        break;
    case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        break;
    default:
        if (const auto key = gamepads.handle(event, now)) keys.push(*key);
        break;
    }
}

// Every event, running or paused, goes through here.
void SdlHost::Parts::handle(const SDL_Event& event, KeyBuffer& keys, Clock::time_point now) {
    switch (event.type) {
    case SDL_RENDER_DEVICE_RESET:
        window.reset_device();
        return;
    case SDL_MOUSEMOTION:
        pointer_moved = now;
        return;
    default:
        break;
    }
    if (event.type == notice_event) {
        std::vector<std::string> told;
        {
            const std::lock_guard lock(notices_lock);
            told.swap(notices);
        }
        for (const std::string& text : told) show_notice(text);
        return;
    }
    const std::optional<InputEvent> asked = input_event_of(event, stop_event);
    if (!asked) {
        if (event.type == SDL_WINDOWEVENT) handle_window_event(event.window);
        return;
    }
    const Routing routing = input.take(*asked);
    if (routing.use == Routing::Use::quit) throw QuitRequested{};
    if (routing.use == Routing::Use::pass) pass(event, keys, now);
}

// The pointer hides when left at rest; a notice goes when its time is up.
void SdlHost::Parts::upkeep(Clock::time_point now) {
    const bool shown = !window.fullscreen() && now - pointer_moved < pointer_shown_for;
    if (shown != pointer_shown) {
        pointer_shown = shown;
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
    if (notice_until && now >= *notice_until) {
        notice_until.reset();
        window.show_notice({});
    }
}

// Paused, time stands still for the game and the speaker is silent.
void SdlHost::Parts::freeze(bool frozen) {
    if (frozen) {
        clock.pause();
        audio.pause(true);
        return;
    }
    pacer.restart();
    audio.pause(false);
    clock.resume();
}

// Paused, the process sleeps on SDL's events; the timeout wakes it to hide a pointer left at
// rest and end a notice.
void SdlHost::Parts::wait_for_input() {
    SDL_Event event;
    const bool got = SDL_WaitEventTimeout(&event, 250) != 0;
    const auto now = Clock::now();
    if (got) handle(event, *held_keys, now);
    upkeep(now);
}

void SdlHost::set_icon(int width, int height, std::span<const std::uint8_t> rgba) {
    parts_->window.set_icon(width, height, rgba);
}

Settings SdlHost::options() const {
    Settings now = parts_->options;
    now.window = parts_->window.place();
    return now;
}

void SdlHost::on_options_changed(std::function<void(const Settings&)> changed) {
    parts_->options_changed = std::move(changed);
}

void SdlHost::on_screenshot(std::function<void(const Screen&)> save) {
    parts_->screenshot = std::move(save);
}

void SdlHost::on_stop(std::function<void()> stop) {
    parts_->stop = std::move(stop);
}

void SdlHost::Parts::show_notice(std::string_view text) {
    std::fprintf(stderr, "roadrumbler: %.*s\n", static_cast<int>(text.size()), text.data());
    notice_until = Clock::now() + notice_shown_for;
    window.show_notice(std::string(text));
}

void SdlHost::notify(std::string_view text) {
    parts_->show_notice(text);
}

void SdlHost::notify_later(std::string text) {
    {
        const std::lock_guard lock(parts_->notices_lock);
        parts_->notices.push_back(std::move(text));
    }
    SDL_Event event{};
    event.type = parts_->notice_event;
    SDL_PushEvent(&event);
}

void SdlHost::request_stop() {
    SDL_Event event{};
    event.type = parts_->stop_event;
    SDL_PushEvent(&event);
}

void SdlHost::request_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// A pass that shows nothing lets the process sleep through the ticks until input comes
// (PassPacer); an event that ends such a sleep is handled at once, its keys kept for the pass
// whose tick comes after it.
void SdlHost::next_frame(const Screen& screen, KeyBuffer& keys) {
    Parts& p = *parts_;
    p.screen = &screen;
    const bool quiet = !p.window.present(screen) && !p.gamepads.held() && p.early.size() == 0;
    PassPacer::Wait wait = p.pacer.next(Clock::now(), quiet);
    if (wait.kind == PassPacer::Wait::Kind::idle) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(wait.until - Clock::now());
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<std::int64_t>(1, left.count()))))
            p.handle(event, p.early, Clock::now());
        p.upkeep(Clock::now());
        wait = p.pacer.woke(Clock::now());
    }
    if (wait.kind == PassPacer::Wait::Kind::tick) {
        std::this_thread::sleep_until(wait.until);
        const auto now = Clock::now();
        while (p.early.size() > 0) keys.push(p.early.pop());
        SDL_Event event;
        while (SDL_PollEvent(&event)) p.handle(event, keys, now);
        if (const auto key = p.gamepads.repeat(now)) keys.push(*key);
        p.upkeep(now);
    }
    p.held_keys = &keys;
    p.input.hold();
    p.held_keys = nullptr;
    p.screen = nullptr;
}

double SdlHost::steady_seconds() {
    parts_->pacer.asked();
    return parts_->clock.seconds();
}

double SdlHost::time_of_day() {
    parts_->pacer.asked();
    return parts_->clock.time_of_day();
}

void SdlHost::queue_tone(double hz, double seconds) {
    parts_->pacer.asked();
    parts_->audio.queue(hz, seconds);
}

void SdlHost::stop_sound() {
    parts_->pacer.asked();
    parts_->audio.stop();
}

} // namespace rr
