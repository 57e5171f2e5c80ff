#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/input/host_input.hpp"

namespace rr {
namespace {

using Kind = InputEvent::Kind;
using Use = Routing::Use;
using S = PauseState;

constexpr Modifiers no_mods{};
constexpr Modifiers alt{.alt = true};
constexpr Modifiers shift{.shift = true};

InputEvent key(TableKey k = TableKey::other, Modifiers mods = no_mods, int code = 1) {
    return {Kind::key_down, k, mods, false, code};
}
InputEvent held(TableKey k = TableKey::other, Modifiers mods = no_mods, int code = 1) {
    return {Kind::key_down, k, mods, true, code};
}
InputEvent up(int code = 1) {
    return {Kind::key_up, TableKey::other, no_mods, false, code};
}
InputEvent plain(Kind kind) {
    return {kind};
}

Routing routed(Use use, HostAction key = HostAction::none, bool release = false) {
    return {use, key, release, {}};
}

const Routing passed = routed(Use::pass);
const Routing dropped = routed(Use::drop);
const Routing lets_go = routed(Use::pass, HostAction::none, true);
Routing acts(HostAction action) {
    return routed(Use::act, action);
}

// A router in `state`, brought there as a player would.
InputRouter router_in(S state, bool autopause = true, bool desktop = true) {
    InputRouter router({autopause, desktop});
    switch (state) {
    case S::running:
        break;
    case S::by_player:
        router.route(key(TableKey::pause, no_mods, 99));
        break;
    case S::automatic:
        router.route(plain(Kind::suspend));
        router.stopped();
        break;
    case S::stopping:
        router.route(plain(Kind::suspend));
        break;
    }
    return router;
}

struct Row {
    const char* rule;
    S state;        // before the event
    bool autopause; // the player's setting
    bool desktop;   // the desktop's own keys count
    InputEvent event;
    Routing expected;
    S after;
};

// Every rule, from each state it can meet.
const Row table[] = {
    {"a key reaches the running game", S::running, true, true, key(), passed, S::running},
    {"Shift with a key reaches the running game", S::running, true, true,
     key(TableKey::other, shift), passed, S::running},
    {"Ctrl+M is the game's, not the mute", S::running, true, true, key(TableKey::m, {.ctrl = true}),
     passed, S::running},
    {"a key held in the running game repeats", S::running, true, true, held(), passed, S::running},
    {"a key press goes on from the player's pause, unseen", S::by_player, true, true, key(),
     dropped, S::running},
    {"a key press goes on from an automatic pause, unseen", S::automatic, true, true, key(),
     dropped, S::running},
    {"a key press never goes on before the stop", S::stopping, true, true, key(), dropped,
     S::stopping},
    {"a key held since before the pause does not go on", S::by_player, true, true, held(), dropped,
     S::by_player},
    {"a lone modifier is no key press, running", S::running, true, true, plain(Kind::modifier_down),
     dropped, S::running},
    {"a lone modifier never goes on", S::automatic, true, true, plain(Kind::modifier_down), dropped,
     S::automatic},
    {"a volume or media key is the desktop's, running", S::running, true, true,
     plain(Kind::system_key), dropped, S::running},
    {"a volume or media key never goes on", S::by_player, true, true, plain(Kind::system_key),
     dropped, S::by_player},
    {"a release passes, running", S::running, true, true, up(), passed, S::running},
    {"a release never goes on", S::by_player, true, true, up(), passed, S::by_player},
    {"a key's text reaches the running game", S::running, true, true, plain(Kind::text), passed,
     S::running},
    {"text alone never goes on", S::automatic, true, true, plain(Kind::text), dropped,
     S::automatic},

    {"Pause pauses", S::running, true, true, key(TableKey::pause), acts(HostAction::pause),
     S::by_player},
    {"Alt+P pauses", S::running, true, true, key(TableKey::p, alt), acts(HostAction::pause),
     S::by_player},
    {"Pause goes on", S::by_player, true, true, key(TableKey::pause), acts(HostAction::pause),
     S::running},
    {"Alt+P goes on from an automatic pause", S::automatic, true, true, key(TableKey::p, alt),
     acts(HostAction::pause), S::running},
    {"Pause never goes on before the stop", S::stopping, true, true, key(TableKey::pause),
     acts(HostAction::pause), S::stopping},
    {"P alone is the game's", S::running, true, true, key(TableKey::p), passed, S::running},
    {"a held Pause acts once, still the host's", S::running, true, true, held(TableKey::pause),
     routed(Use::drop, HostAction::pause), S::running},
    {"Alt+Enter toggles fullscreen, running", S::running, true, true, key(TableKey::enter, alt),
     acts(HostAction::fullscreen), S::running},
    {"Alt+Enter toggles fullscreen and stays paused", S::by_player, true, true,
     key(TableKey::enter, alt), acts(HostAction::fullscreen), S::by_player},
    {"F11 toggles fullscreen and stays paused", S::automatic, true, true, key(TableKey::f11),
     acts(HostAction::fullscreen), S::automatic},
    {"Shift+F11 is still F11", S::by_player, true, true, key(TableKey::f11, shift),
     acts(HostAction::fullscreen), S::by_player},
    {"Alt+M mutes and stays paused", S::automatic, true, true, key(TableKey::m, alt),
     acts(HostAction::mute), S::automatic},
    {"Alt+Shift+M mutes", S::running, true, true, key(TableKey::m, {.shift = true, .alt = true}),
     acts(HostAction::mute), S::running},
    {"Ctrl+Alt+M (AltGr) is no host key", S::running, true, true,
     key(TableKey::m, {.ctrl = true, .alt = true}), passed, S::running},
    {"Enter alone is the game's", S::running, true, true, key(TableKey::enter), passed, S::running},
    {"a held Alt+M acts once and stays paused", S::by_player, true, true, held(TableKey::m, alt),
     routed(Use::drop, HostAction::mute), S::by_player},
    {"F12 saves a screenshot, running", S::running, true, true, key(TableKey::f12),
     acts(HostAction::screenshot), S::running},
    {"F12 saves a screenshot and stays paused", S::by_player, true, true, key(TableKey::f12),
     acts(HostAction::screenshot), S::by_player},
    {"F12 is the browser's in the page", S::running, true, false, key(TableKey::f12), passed,
     S::running},
    {"F12 goes on in the page, as any key", S::by_player, true, false, key(TableKey::f12), dropped,
     S::running},

    {"autopause: focus lost pauses and lets go", S::running, true, true, plain(Kind::focus_lost),
     lets_go, S::automatic},
    {"autopause: hidden pauses and lets go", S::running, true, true, plain(Kind::hidden), lets_go,
     S::automatic},
    {"without autopause focus lost plays on, and lets go", S::running, false, true,
     plain(Kind::focus_lost), lets_go, S::running},
    {"without autopause hidden plays on, and lets go", S::running, false, true, plain(Kind::hidden),
     lets_go, S::running},
    {"focus lost in the player's pause stays the player's", S::by_player, true, true,
     plain(Kind::focus_lost), lets_go, S::by_player},
    {"focus back does not go on", S::automatic, true, true, plain(Kind::focus_gained), passed,
     S::automatic},
    {"shown again does not go on", S::automatic, true, true, plain(Kind::shown), passed,
     S::automatic},

    {"a click goes on", S::automatic, true, true, plain(Kind::click), dropped, S::running},
    {"a click in the running game passes", S::running, true, true, plain(Kind::click), passed,
     S::running},
    {"a pad's button goes on", S::by_player, true, true, plain(Kind::pad_down), dropped,
     S::running},
    {"a pad's button reaches the running game", S::running, true, true, plain(Kind::pad_down),
     passed, S::running},
    {"a pad's release passes while paused", S::by_player, true, true, plain(Kind::pad_up), passed,
     S::by_player},
    {"a pad plugged in while paused is opened", S::automatic, true, true, plain(Kind::pad_added),
     passed, S::automatic},
    {"a pad pulled out while paused is closed", S::by_player, true, true, plain(Kind::pad_removed),
     passed, S::by_player},

    {"stopped: pauses first, autopause or not", S::running, false, true, plain(Kind::suspend),
     passed, S::stopping},
    {"stopped in the player's pause: stops too", S::by_player, true, true, plain(Kind::suspend),
     passed, S::stopping},
    {"quit ends the game, running", S::running, true, true, plain(Kind::quit), routed(Use::quit),
     S::running},
    {"quit ends the game, paused", S::by_player, true, true, plain(Kind::quit), routed(Use::quit),
     S::by_player},
};

TEST(InputRouter, EveryRuleFromEveryState) {
    for (const Row& row : table) {
        InputRouter router = router_in(row.state, row.autopause, row.desktop);
        ASSERT_EQ(router.state(), row.state) << row.rule;
        const Routing got = router.route(row.event);
        EXPECT_EQ(got, row.expected) << row.rule << " (routed by: " << got.rule << ")";
        EXPECT_EQ(router.state(), row.after) << row.rule;
        EXPECT_FALSE(got.rule.empty()) << row.rule;
    }
}

// Sequences as a real keyboard sends them: each modifier arrives alone before the key, and
// the text a key types after it.
struct Step {
    InputEvent event;
    Routing expected;
};

void play(InputRouter& router, const std::vector<Step>& steps, const char* what) {
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(router.route(steps[i].event), steps[i].expected) << what << ", step " << i;
}

constexpr int alt_code = 10, enter_code = 11, m_code = 12, shift_code = 13, space_code = 14;

TEST(InputRouter, RealKeyboardHostKeysWhilePausedLeaveItPaused) {
    const InputEvent alt_down = plain(Kind::modifier_down);
    InputRouter router({true, true});
    router.route(plain(Kind::focus_lost));
    play(router,
         {{alt_down, dropped},
          {key(TableKey::enter, alt, enter_code), acts(HostAction::fullscreen)},
          {up(enter_code), passed},
          {up(alt_code), passed},
          {alt_down, dropped},
          {key(TableKey::m, alt, m_code), acts(HostAction::mute)},
          {held(TableKey::m, alt, m_code), routed(Use::drop, HostAction::mute)},
          {up(m_code), passed},
          {up(alt_code), passed},
          {plain(Kind::modifier_down), dropped},
          {up(shift_code), passed},
          // The fullscreen switch moves the focus about.
          {plain(Kind::focus_lost), lets_go},
          {plain(Kind::focus_gained), passed}},
         "host keys while paused");
    EXPECT_EQ(router.state(), S::automatic);
}

TEST(InputRouter, TheKeyThatGoesOnStaysOutOfTheGameTextAndAllUntilReleased) {
    InputRouter router({true, true});
    router.route(key(TableKey::pause, no_mods, 99));
    play(router,
         {{key(TableKey::other, no_mods, space_code), dropped},
          {plain(Kind::text), dropped},
          {held(TableKey::other, no_mods, space_code), dropped},
          {plain(Kind::text), dropped},
          // Another key held meanwhile is the game's.
          {held(TableKey::other, no_mods, enter_code), passed},
          {plain(Kind::text), passed},
          {up(space_code), passed},
          {key(TableKey::other, no_mods, space_code), passed},
          {plain(Kind::text), passed},
          {held(TableKey::other, no_mods, space_code), passed},
          // A host key types no text into the game either (Alt+M types µ on some systems).
          {key(TableKey::m, alt, m_code), acts(HostAction::mute)},
          {plain(Kind::text), dropped},
          {key(TableKey::other, no_mods, space_code), passed},
          {plain(Kind::text), passed}},
         "resuming key held");
    EXPECT_EQ(router.state(), S::running);
}

// A button standing for a host action presses the table's key for it, whatever that key is.
TEST(InputRouter, AButtonForAnActionPressesItsKey) {
    for (const HostAction action : {HostAction::fullscreen, HostAction::pause, HostAction::mute}) {
        const auto press = host_key_press(action, -1);
        ASSERT_TRUE(press) << static_cast<int>(action);
        InputRouter router({true, false});
        EXPECT_EQ(router.route(*press), acts(action)) << static_cast<int>(action);
    }
    EXPECT_FALSE(host_key_press(HostAction::none, -1));
}

// A host as the shared unit sees it: what it was asked to do, in order.
struct Side final : InputSide {
    std::vector<std::string> done;
    HostInput* input = nullptr;
    std::vector<InputEvent> coming; // given one a wait, as a player would
    void act(HostAction action) override {
        done.push_back("act " + std::to_string(static_cast<int>(action)));
    }
    void release_held() override { done.emplace_back("release"); }
    void freeze(bool frozen) override { done.emplace_back(frozen ? "freeze" : "thaw"); }
    void dim(bool paused) override { done.emplace_back(paused ? "dim" : "undim"); }
    void wait_for_input() override {
        done.emplace_back("wait");
        ASSERT_FALSE(coming.empty()) << "waited for input that never comes";
        const InputEvent next = coming.front();
        coming.erase(coming.begin());
        input->take(next);
    }
    void stop_process() override { done.emplace_back("stop"); }
};

TEST(HostInput, HoldsTheGameAndLetsGoWhatIsHeldOnceForEveryHost) {
    const auto mute = "act " + std::to_string(static_cast<int>(HostAction::mute));
    const struct {
        const char* what;
        InputEvent pause;
        std::vector<InputEvent> meanwhile;
        std::vector<std::string> expected;
    } cases[] = {
        {"the Pause key, a host key, then a key",
         key(TableKey::pause),
         {key(TableKey::m, alt), key()},
         {"freeze", "release", "dim", "wait", mute, "wait", "undim", "thaw"}},
        {"focus lost, then a click",
         plain(Kind::focus_lost),
         {plain(Kind::click)},
         {"release", "freeze", "release", "dim", "wait", "undim", "thaw"}},
        // The stop comes first, whatever came with it; continued, it stays paused.
        {"Ctrl+Z with a key after it",
         plain(Kind::suspend),
         {plain(Kind::focus_gained), key()},
         {"freeze", "release", "dim", "stop", "wait", "wait", "undim", "thaw"}},
    };
    for (const auto& c : cases) {
        Side side;
        HostInput input({true, true}, side);
        side.input = &input;
        input.take(c.pause);
        if (c.pause.kind == Kind::suspend) input.take(key()); // in the same batch of events
        side.coming = c.meanwhile;
        input.hold();
        EXPECT_EQ(side.done, c.expected) << c.what;
        EXPECT_FALSE(input.paused()) << c.what;
    }
    Side side;
    HostInput input({true, true}, side);
    input.hold();
    EXPECT_TRUE(side.done.empty()) << "running, hold() holds nothing";
}

} // namespace
} // namespace rr
