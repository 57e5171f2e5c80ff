#include <gtest/gtest.h>

#include <vector>

#include "hosts/input/pause_policy.hpp"

namespace rr {
namespace {

using Kind = PauseEvent::Kind;
using Change = PauseDecision::Change;
using Use = PauseDecision::Use;

constexpr Modifiers no_mods{};
constexpr Modifiers alt{.alt = true};
constexpr Modifiers shift{.shift = true};

PauseEvent key(TableKey k = TableKey::other, Modifiers mods = no_mods, int code = 1) {
    return {Kind::key_down, k, mods, false, code};
}
PauseEvent held(TableKey k = TableKey::other, Modifiers mods = no_mods, int code = 1) {
    return {Kind::key_down, k, mods, true, code};
}
PauseEvent up(int code = 1) {
    return {Kind::key_up, TableKey::other, no_mods, false, code};
}
PauseEvent plain(Kind kind) {
    return {kind};
}

PauseDecision decision(Change change, Use use, HostAction action = HostAction::none) {
    return {change, use, action, {}};
}

const PauseDecision game_key = decision(Change::none, Use::pass);
const PauseDecision dropped = decision(Change::none, Use::drop);
const PauseDecision passed = game_key;
const PauseDecision resumes = decision(Change::resume, Use::drop);
const PauseDecision pauses = decision(Change::pause, Use::pass);
PauseDecision acts(HostAction action, Change change = Change::none) {
    return decision(change, Use::act, action);
}

struct Row {
    const char* rule;
    bool paused;    // before the event
    bool autopause; // the player's setting
    bool desktop;   // the desktop's own keys count
    PauseEvent event;
    PauseDecision expected;
    bool paused_after;
};

// Every rule, from each state it can meet.
const Row table[] = {
    {"a key reaches the running game", false, true, true, key(), game_key, false},
    {"Shift with a key reaches the running game", false, true, true, key(TableKey::other, shift),
     game_key, false},
    {"Ctrl+M is the game's, not the mute", false, true, true, key(TableKey::m, {.ctrl = true}),
     game_key, false},
    {"a key held in the running game repeats", false, true, true, held(), game_key, false},
    {"a key press goes on and stays out of the game", true, true, true, key(), resumes, false},
    {"a key held since before the pause does not go on", true, true, true, held(), dropped, true},
    {"a lone modifier is no key press, running", false, true, true, plain(Kind::modifier_down),
     dropped, false},
    {"a lone modifier never goes on", true, true, true, plain(Kind::modifier_down), dropped, true},
    {"a volume or media key is the desktop's, running", false, true, true, plain(Kind::system_key),
     dropped, false},
    {"a volume or media key never goes on", true, true, true, plain(Kind::system_key), dropped,
     true},
    {"a release passes, running", false, true, true, up(), passed, false},
    {"a release never goes on", true, true, true, up(), passed, true},

    {"Pause pauses", false, true, true, key(TableKey::pause),
     acts(HostAction::pause, Change::pause), true},
    {"Alt+P pauses", false, true, true, key(TableKey::p, alt),
     acts(HostAction::pause, Change::pause), true},
    {"Pause goes on", true, true, true, key(TableKey::pause),
     acts(HostAction::pause, Change::resume), false},
    {"Alt+P goes on", true, true, true, key(TableKey::p, alt),
     acts(HostAction::pause, Change::resume), false},
    {"P alone is the game's", false, true, true, key(TableKey::p), game_key, false},
    {"a held Pause acts once", false, true, true, held(TableKey::pause), dropped, false},
    {"Alt+Enter toggles fullscreen, running", false, true, true, key(TableKey::enter, alt),
     acts(HostAction::fullscreen), false},
    {"Alt+Enter toggles fullscreen and stays paused", true, true, true, key(TableKey::enter, alt),
     acts(HostAction::fullscreen), true},
    {"F11 toggles fullscreen and stays paused", true, true, true, key(TableKey::f11),
     acts(HostAction::fullscreen), true},
    {"Shift+F11 is still F11", true, true, true, key(TableKey::f11, shift),
     acts(HostAction::fullscreen), true},
    {"Alt+M mutes and stays paused", true, true, true, key(TableKey::m, alt),
     acts(HostAction::mute), true},
    {"Alt+Shift+M mutes", false, true, true, key(TableKey::m, {.shift = true, .alt = true}),
     acts(HostAction::mute), false},
    {"Ctrl+Alt+M (AltGr) is no host key", false, true, true,
     key(TableKey::m, {.ctrl = true, .alt = true}), game_key, false},
    {"Enter alone is the game's", false, true, true, key(TableKey::enter), game_key, false},
    {"a held Alt+M acts once and stays paused", true, true, true, held(TableKey::m, alt), dropped,
     true},
    {"F12 saves a screenshot, running", false, true, true, key(TableKey::f12),
     acts(HostAction::screenshot), false},
    {"F12 saves a screenshot and stays paused", true, true, true, key(TableKey::f12),
     acts(HostAction::screenshot), true},
    {"F12 is the browser's in the page", false, true, false, key(TableKey::f12), game_key, false},
    {"F12 goes on in the page, as any key", true, true, false, key(TableKey::f12), resumes, false},

    {"autopause: focus lost pauses", false, true, true, plain(Kind::focus_lost), pauses, true},
    {"autopause: hidden pauses", false, true, true, plain(Kind::hidden), pauses, true},
    {"without autopause focus lost goes on", false, false, true, plain(Kind::focus_lost), passed,
     false},
    {"without autopause hidden goes on", false, false, true, plain(Kind::hidden), passed, false},
    {"focus lost while paused stays paused", true, true, true, plain(Kind::focus_lost), passed,
     true},
    {"focus back does not go on", true, true, true, plain(Kind::focus_gained), passed, true},
    {"shown again does not go on", true, true, true, plain(Kind::shown), passed, true},

    {"a click goes on", true, true, true, plain(Kind::click), resumes, false},
    {"a click in the running game passes", false, true, true, plain(Kind::click), passed, false},
    {"a pad's button goes on", true, true, true, plain(Kind::pad_down), resumes, false},
    {"a pad's button reaches the running game", false, true, true, plain(Kind::pad_down), passed,
     false},
    {"a pad's release passes while paused", true, true, true, plain(Kind::pad_up), passed, true},
    {"a pad plugged in while paused is opened", true, true, true, plain(Kind::pad_added), passed,
     true},
    {"a pad pulled out while paused is closed", true, true, true, plain(Kind::pad_removed), passed,
     true},

    {"stopped: pauses first, autopause or not", false, false, true, plain(Kind::suspend), pauses,
     true},
    {"stopped while paused: still paused", true, true, true, plain(Kind::suspend), passed, true},
    {"quit ends the game, running", false, true, true, plain(Kind::quit),
     decision(Change::quit, Use::pass), false},
    {"quit ends the game, paused", true, true, true, plain(Kind::quit),
     decision(Change::quit, Use::pass), true},
};

PausePolicy policy_in(bool paused, bool autopause, bool desktop) {
    PausePolicy policy({autopause, desktop});
    if (paused) policy.decide(key(TableKey::pause, no_mods, 99));
    return policy;
}

TEST(PausePolicy, EveryRuleFromEveryState) {
    for (const Row& row : table) {
        PausePolicy policy = policy_in(row.paused, row.autopause, row.desktop);
        ASSERT_EQ(policy.paused(), row.paused) << row.rule;
        const PauseDecision got = policy.decide(row.event);
        EXPECT_EQ(got, row.expected) << row.rule << " (decided by: " << got.rule << ")";
        EXPECT_EQ(policy.paused(), row.paused_after) << row.rule;
        EXPECT_FALSE(got.rule.empty()) << row.rule;
    }
}

// Sequences as a real keyboard sends them: each modifier arrives alone before the key.
struct Step {
    PauseEvent event;
    PauseDecision expected;
};

void play(PausePolicy& policy, const std::vector<Step>& steps, const char* what) {
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(policy.decide(steps[i].event), steps[i].expected) << what << ", step " << i;
}

constexpr int alt_code = 10, enter_code = 11, m_code = 12, shift_code = 13, space_code = 14;

TEST(PausePolicy, RealKeyboardHostKeysWhilePausedLeaveItPaused) {
    const PauseEvent alt_down = plain(Kind::modifier_down);
    PausePolicy policy({true, true});
    policy.decide(plain(Kind::focus_lost));
    play(policy,
         {{alt_down, dropped},
          {key(TableKey::enter, alt, enter_code), acts(HostAction::fullscreen)},
          {up(enter_code), passed},
          {up(alt_code), passed},
          {alt_down, dropped},
          {key(TableKey::m, alt, m_code), acts(HostAction::mute)},
          {held(TableKey::m, alt, m_code), dropped},
          {up(m_code), passed},
          {up(alt_code), passed},
          {plain(Kind::modifier_down), dropped},
          {up(shift_code), passed},
          // The fullscreen switch moves the focus about.
          {plain(Kind::focus_lost), passed},
          {plain(Kind::focus_gained), passed}},
         "host keys while paused");
    EXPECT_TRUE(policy.paused());
}

TEST(PausePolicy, TheKeyThatGoesOnStaysOutOfTheGameUntilReleased) {
    PausePolicy policy({true, true});
    policy.decide(key(TableKey::pause, no_mods, 99));
    play(policy,
         {{key(TableKey::other, no_mods, space_code), resumes},
          {held(TableKey::other, no_mods, space_code), dropped},
          // Another key held meanwhile is the game's.
          {held(TableKey::other, no_mods, enter_code), game_key},
          {up(space_code), passed},
          {key(TableKey::other, no_mods, space_code), game_key},
          {held(TableKey::other, no_mods, space_code), game_key}},
         "resuming key held");
    EXPECT_FALSE(policy.paused());
}

TEST(PausePolicy, AutopauseCanBeTurnedOffWhilePlaying) {
    PausePolicy policy({true, true});
    policy.set_autopause(false);
    EXPECT_EQ(policy.decide(plain(Kind::focus_lost)), passed);
    EXPECT_FALSE(policy.paused());
    policy.set_autopause(true);
    EXPECT_EQ(policy.decide(plain(Kind::hidden)), pauses);
    EXPECT_TRUE(policy.paused());
}

} // namespace
} // namespace rr
