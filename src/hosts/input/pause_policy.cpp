#include "hosts/input/pause_policy.hpp"

namespace rr {

namespace {

using Kind = PauseEvent::Kind;
using Change = PauseDecision::Change;
using Use = PauseDecision::Use;

constexpr PauseDecision pass(std::string_view rule, Change change = Change::none) {
    return {change, Use::pass, HostAction::none, rule};
}

constexpr PauseDecision drop(std::string_view rule, Change change = Change::none) {
    return {change, Use::drop, HostAction::none, rule};
}

} // namespace

PauseDecision PausePolicy::change(PauseDecision decision) {
    if (decision.change == Change::pause) paused_ = true;
    if (decision.change == Change::resume) paused_ = false;
    return decision;
}

PauseDecision PausePolicy::decide(const PauseEvent& e) {
    switch (e.kind) {
    case Kind::quit:
        return pass("quit ends the game", Change::quit);
    case Kind::key_down: {
        const HostAction action = host_action(e.key, e.mods, options_.desktop);
        if (action != HostAction::none) {
            if (e.repeat) return drop("a held host key acts once");
            if (key_handling(action) == KeyHandling::pause)
                return change({paused_ ? Change::resume : Change::pause, Use::act, action,
                               paused_ ? "the pause key goes on" : "the pause key pauses"});
            return {Change::none, Use::act, action, "a host key does its job, paused or not"};
        }
        if (paused_) {
            if (e.repeat) return drop("a key held since before the pause does not go on");
            resume_key_held_ = true;
            resume_key_ = e.code;
            return change(drop("a key press goes on, and the game never sees it", Change::resume));
        }
        if (e.repeat && resume_key_held_ && e.code == resume_key_)
            return drop("the key that went on stays out of the game while held");
        return pass("a key reaches the running game");
    }
    case Kind::key_up:
        if (resume_key_held_ && e.code == resume_key_) resume_key_held_ = false;
        return pass("a release always passes");
    case Kind::modifier_down:
        return drop("a lone modifier is not a key press");
    case Kind::system_key:
        return drop("the desktop's own keys are not the game's");
    case Kind::focus_lost:
    case Kind::hidden:
        if (!paused_ && options_.autopause)
            return change(pass("autopause: no focus or hidden pauses", Change::pause));
        return pass("no focus or hidden, without autopause or paused: as it was");
    case Kind::focus_gained:
    case Kind::shown:
        return pass("focus or sight back does not go on by itself");
    case Kind::click:
    case Kind::pad_down:
        if (paused_)
            return change(drop("a click or a pad's button goes on, and the game never sees it",
                               Change::resume));
        return pass("a click or a pad's button reaches the running game");
    case Kind::pad_up:
    case Kind::pad_added:
    case Kind::pad_removed:
        return pass("pad events other than a press always pass");
    case Kind::suspend:
        if (!paused_) return change(pass("the game pauses before it is stopped", Change::pause));
        return pass("stopped while paused: still paused");
    }
    return pass("unknown event");
}

} // namespace rr
