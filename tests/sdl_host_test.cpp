#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "hosts/sdl/sdl_host.hpp"

namespace rr {
namespace {

using namespace std::chrono_literals;

// The desktop host on SDL's dummy video and audio drivers, its events sent by the test as
// the window system would send them.
class SdlHostTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    static void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    // A host key as a real keyboard sends it: the modifier alone first, released last.
    static void chord(SDL_Keycode modifier, Uint16 mod, SDL_Keycode sym) {
        key(modifier, mod);
        key(sym, mod);
        key(sym, mod, SDL_KEYUP);
        key(modifier, KMOD_NONE, SDL_KEYUP);
    }
    // A printable key as SDL sends it: the press, then the text it types.
    static void typed(SDL_Keycode sym, const char* text, Uint16 mod = KMOD_NONE) {
        key(sym, mod);
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        SDL_PushEvent(&event);
    }
    static void window_event(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    static void click() {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&event);
    }

    // Runs two frames while `later` sends events after a while, as a player back from a pause
    // would; gives the real seconds they took. Two, as SDL may hold an event pushed just now
    // over to the next poll.
    template <class Later>
    double frame_with(SdlHost& host, Later later) {
        std::thread player([&] {
            std::this_thread::sleep_for(300ms);
            later();
        });
        const auto start = std::chrono::steady_clock::now();
        host.next_frame(screen_, keys_);
        host.next_frame(screen_, keys_);
        player.join();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    static double cpu_seconds() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

    Screen screen_;
    KeyBuffer keys_;
};

TEST_F(SdlHostTest, PausedTheGamesTimeStandsStillAndTheKeyThatResumesIsNotTheGames) {
    SdlHost host;
    std::vector<Settings> changes;
    host.on_options_changed([&](const Settings& o) { changes.push_back(o); });
    host.next_frame(screen_, keys_);
    const struct {
        const char* what;
        void (*pause)();
        void (*resume)();
    } cases[] = {
        {"Pause, then Esc", [] { key(SDLK_PAUSE); }, [] { key(SDLK_ESCAPE); }},
        {"focus lost, then a click", [] { window_event(SDL_WINDOWEVENT_FOCUS_LOST); }, click},
        {"minimised, then Enter", [] { window_event(SDL_WINDOWEVENT_MINIMIZED); },
         [] { key(SDLK_RETURN); }},
    };
    for (const auto& c : cases) {
        const double steady = host.steady_seconds(), day = host.time_of_day();
        const double cpu = cpu_seconds();
        c.pause();
        const double took = frame_with(host, [&] {
            // The mute key works while paused and does not resume.
            key(SDLK_m, KMOD_LALT);
            std::this_thread::sleep_for(300ms);
            c.resume();
        });
        EXPECT_GE(took, 0.55) << c.what;
        EXPECT_LT(host.steady_seconds() - steady, 0.1) << c.what;
        EXPECT_LT(host.time_of_day() - day, 0.1) << c.what;
        // Asleep on the events, not spinning.
        EXPECT_LT(cpu_seconds() - cpu, 0.1) << c.what;
        EXPECT_EQ(keys_.size(), 0) << c.what;
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].mute);
    EXPECT_FALSE(changes[1].mute);
    EXPECT_TRUE(changes[2].mute);
    // Running again: time goes on.
    const double steady = host.steady_seconds();
    std::this_thread::sleep_for(100ms);
    host.next_frame(screen_, keys_);
    EXPECT_GE(host.steady_seconds() - steady, 0.1);
}

TEST_F(SdlHostTest, PausedARealKeyboardsHostKeysAndModifiersLeaveItPaused) {
    SdlHost host;
    std::vector<Settings> changes;
    host.on_options_changed([&](const Settings& o) { changes.push_back(o); });
    host.next_frame(screen_, keys_);
    const double steady = host.steady_seconds();
    chord(SDLK_LALT, KMOD_LALT, SDLK_p);
    const double took = frame_with(host, [] {
        key(SDLK_LALT, KMOD_LALT);
        key(SDLK_LALT, KMOD_NONE, SDL_KEYUP);
        key(SDLK_LSHIFT, KMOD_LSHIFT);
        key(SDLK_LSHIFT, KMOD_NONE, SDL_KEYUP);
        chord(SDLK_LALT, KMOD_LALT, SDLK_RETURN);
        chord(SDLK_RALT, KMOD_RALT, SDLK_m);
        key(SDLK_F11);
        key(SDLK_F11, KMOD_NONE, SDL_KEYUP);
        std::this_thread::sleep_for(300ms);
        chord(SDLK_LALT, KMOD_LALT, SDLK_p);
    });
    EXPECT_GE(took, 0.55) << "a modifier or a host key went on";
    EXPECT_LT(host.steady_seconds() - steady, 0.1);
    EXPECT_EQ(keys_.size(), 0);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].fullscreen);
    EXPECT_TRUE(changes[1].mute);
    EXPECT_FALSE(changes[2].fullscreen);
}

// The text a key types goes the way of its press: to the game while running, nowhere when the
// press went on from the pause or was a host key.
TEST_F(SdlHostTest, TextGoesTheWayOfThePressThatTypedIt) {
    SdlHost host;
    typed(SDLK_a, "a");
    host.next_frame(screen_, keys_);
    host.next_frame(screen_, keys_);
    ASSERT_EQ(keys_.size(), 1);
    EXPECT_EQ(keys_.pop(), KeyCode::ascii('a'));
    key(SDLK_PAUSE);
    frame_with(host, [] {
        typed(SDLK_m, "m", KMOD_LALT); // some systems type the letter with Alt
        std::this_thread::sleep_for(100ms);
        typed(SDLK_x, "x");
    });
    EXPECT_EQ(keys_.size(), 0) << "the text of a host key or of the press that went on";
    typed(SDLK_b, "b");
    host.next_frame(screen_, keys_);
    host.next_frame(screen_, keys_);
    ASSERT_EQ(keys_.size(), 1);
    EXPECT_EQ(keys_.pop(), KeyCode::ascii('b'));
}

TEST_F(SdlHostTest, F12HandsOverTheScreenAsTheGameDrewItRunningOrPaused) {
    SdlHost host;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) screen_.plot(x, y, std::uint8_t((x / 40 + y) & 15));
    std::vector<std::vector<std::uint8_t>> saved;
    host.on_screenshot([&](const Screen& s) {
        saved.emplace_back(s.data(), s.data() + screen_width * screen_height);
    });
    key(SDLK_F12);
    host.next_frame(screen_, keys_);
    host.next_frame(screen_, keys_);
    key(SDLK_PAUSE);
    frame_with(host, [] {
        key(SDLK_F12);
        std::this_thread::sleep_for(100ms);
        key(SDLK_ESCAPE);
    });
    const std::vector<std::uint8_t> drawn(screen_.data(),
                                          screen_.data() + screen_width * screen_height);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], drawn);
    EXPECT_EQ(saved[1], drawn);
    EXPECT_EQ(keys_.size(), 0);
}

// Ctrl+Z: the host pauses before the process stops, and stays paused when it goes on, so
// the time stopped never counts.
TEST_F(SdlHostTest, StoppedTheGameIsPausedFirstAndStaysPausedAfter) {
    Settings options;
    options.autopause = false;
    SdlHost host(options);
    host.next_frame(screen_, keys_);
    double at_stop = -1;
    host.on_stop([&] {
        at_stop = host.steady_seconds();
        std::this_thread::sleep_for(400ms); // stopped
    });
    const double steady = host.steady_seconds();
    host.request_stop();
    const double took = frame_with(host, [] {
        std::this_thread::sleep_for(300ms); // continued, and still paused
        key(SDLK_SPACE);
    });
    EXPECT_GE(took, 0.55) << "went on when the process did";
    EXPECT_GE(at_stop, 0);
    EXPECT_LT(host.steady_seconds() - steady, 0.1);
    EXPECT_EQ(keys_.size(), 0);
}

TEST_F(SdlHostTest, WithoutAutopauseLosingTheFocusGoesOn) {
    Settings options;
    options.autopause = false;
    SdlHost host(options);
    host.next_frame(screen_, keys_);
    window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    const auto start = std::chrono::steady_clock::now();
    // Paused, the frames would wait for a key that never comes; a busy machine only slows them.
    for (int i = 0; i < 3; ++i) host.next_frame(screen_, keys_);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // The Pause key still pauses.
    key(SDLK_PAUSE);
    EXPECT_GE(frame_with(host, [] { key(SDLK_SPACE); }), 0.25);
    EXPECT_EQ(keys_.size(), 0);
}

} // namespace
} // namespace rr
