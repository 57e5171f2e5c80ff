#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "hosts/sdl/sdl_host.hpp"
#include "machine/keys.hpp"
#include "machine/screen.hpp"

namespace rr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The desktop host with a virtual game controller plugged in after it has started, as a
// player would plug one in mid-game. SDL's dummy video and audio drivers stand in for a
// display and a sound card; the host takes them because they are named, and the events
// of a controller do not depend on either. The dummy window never gets the focus, so
// controller events are let through without it.
class SdlGamepadTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }

    void SetUp() override {
        host_ = std::make_unique<SdlHost>();
        frames(2);
        ASSERT_TRUE(keys_.size() == 0);
        attach();
        // The host opens the controller at the next frame, from the event of its arrival.
        frames(1);
    }

    void attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Every button, so that joystick button i is controller button i.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "virtual pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index_, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index_));
        pad_ = SDL_JoystickOpen(index_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
    }

    void detach() {
        SDL_JoystickClose(pad_);
        pad_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0) << SDL_GetError();
    }

    // Pauses with the Pause key and runs a frame, which lasts while `meanwhile` does its
    // part from another thread and then resumes with Esc.
    template <class Meanwhile>
    void paused_while(Meanwhile meanwhile) {
        push_key(SDLK_PAUSE);
        std::thread player([&] {
            std::this_thread::sleep_for(100ms);
            meanwhile();
            std::this_thread::sleep_for(100ms);
            push_key(SDLK_ESCAPE);
        });
        const auto start = Clock::now();
        frames(1);
        player.join();
        ASSERT_GE(Clock::now() - start, 200ms) << "never paused";
        frames(1);
        ASSERT_EQ(keys_.size(), 0u);
    }

    static void push_key(SDL_Keycode sym) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&event);
    }

    void TearDown() override {
        if (pad_) SDL_JoystickClose(pad_);
        host_.reset();
    }

    // Runs n frames; gives the keys that arrived in them, in order.
    std::vector<KeyCode> frames(int n) {
        std::vector<KeyCode> got;
        for (int i = 0; i < n; ++i) frame(got);
        return got;
    }

    // Runs frames until `until`; gives the keys that arrived in them, in order.
    std::vector<KeyCode> frames_until(Clock::time_point until) {
        std::vector<KeyCode> got;
        while (Clock::now() < until) frame(got);
        return got;
    }

    void frame(std::vector<KeyCode>& got) {
        host_->next_frame(screen_, keys_);
        for (KeyCode key = keys_.pop(); !key.empty(); key = keys_.pop()) got.push_back(key);
    }

    void set(SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0), 0) << SDL_GetError();
    }

    // Presses and releases a button, a few frames each.
    std::vector<KeyCode> tap(SDL_GameControllerButton button) {
        set(button, true);
        std::vector<KeyCode> got = frames(3);
        set(button, false);
        const std::vector<KeyCode> after = frames(3);
        got.insert(got.end(), after.begin(), after.end());
        return got;
    }

    std::unique_ptr<SdlHost> host_;
    Screen screen_;
    KeyBuffer keys_;
    SDL_Joystick* pad_ = nullptr;
    int index_ = -1;
};

TEST_F(SdlGamepadTest, ButtonsGiveTheirKeysOncePerPress) {
    const struct {
        SDL_GameControllerButton button;
        KeyCode key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key_down}, {SDL_CONTROLLER_BUTTON_DPAD_UP, key_up},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key_left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key_right},
        {SDL_CONTROLLER_BUTTON_A, key_enter},        {SDL_CONTROLLER_BUTTON_START, key_enter},
        {SDL_CONTROLLER_BUTTON_B, key_esc},          {SDL_CONTROLLER_BUTTON_BACK, key_esc},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tap(c.button), std::vector<KeyCode>{c.key}) << "button " << c.button;
    // Buttons the game has no use for give nothing.
    for (const auto button : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                              SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_GUIDE})
        EXPECT_TRUE(tap(button).empty()) << "button " << button;
}

// On the host's real clock: the repeat starts half a second after the press and then
// comes every 33 ms, at most one a frame, so 1.2 s of holding gives the press and at most
// 22 repeats; a busy machine runs fewer frames and may give fewer.
TEST_F(SdlGamepadTest, AHeldDirectionRepeatsUntilReleased) {
    const auto pressed = Clock::now();
    set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(frames_until(pressed + 450ms), std::vector<KeyCode>{key_left})
        << "repeated before the delay";
    const std::vector<KeyCode> held = frames_until(pressed + 1200ms);
    EXPECT_GE(held.size(), 5u);
    EXPECT_LE(held.size(), 22u);
    for (const KeyCode key : held) EXPECT_EQ(key, key_left);
    set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    frames(1);
    EXPECT_TRUE(frames(40).empty()) << "repeats after the release";

    // A pad pulled out mid-hold stops the repeat as a release would.
    set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_EQ(frames(3), std::vector<KeyCode>{key_up});
    detach();
    EXPECT_TRUE(frames(45).empty()) << "repeats after the pad was pulled out";
}

// Paused, the pad's button presses only go on; everything else it does still counts.
TEST_F(SdlGamepadTest, NoPadEventIsLostWhilePaused) {
    set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(frames(3), std::vector<KeyCode>{key_left});
    paused_while([&] { set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); });
    EXPECT_TRUE(frames(45).empty()) << "a D-pad released while paused repeats after";

    detach();
    frames(2);
    paused_while([&] { attach(); });
    EXPECT_EQ(tap(SDL_CONTROLLER_BUTTON_A), std::vector<KeyCode>{key_enter})
        << "a pad plugged in while paused is not opened";

    // The button that goes on is not the game's, nor does its direction repeat after. Esc
    // comes later, should the button not go on.
    push_key(SDLK_PAUSE);
    std::thread player([&] {
        std::this_thread::sleep_for(100ms);
        set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        std::this_thread::sleep_for(400ms);
        push_key(SDLK_ESCAPE);
    });
    const auto start = Clock::now();
    frames(1);
    EXPECT_LT(Clock::now() - start, 400ms) << "the pad's button did not go on";
    const std::vector<KeyCode> after = frames(45);
    player.join();
    EXPECT_EQ(std::count(after.begin(), after.end(), key_right), 0)
        << "the resuming button reached the game";
    set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    frames(1);
}

} // namespace
} // namespace rr
