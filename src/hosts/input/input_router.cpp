#include "hosts/input/input_router.hpp"

namespace rr {

namespace {

using Kind = InputEvent::Kind;
using Use = Routing::Use;

constexpr Routing pass(std::string_view rule) {
    return {Use::pass, HostAction::none, false, rule};
}

constexpr Routing drop(std::string_view rule) {
    return {Use::drop, HostAction::none, false, rule};
}

} // namespace

std::optional<InputEvent> host_key_press(HostAction action, int code) {
    for (const HostKey& k : host_keys())
        if (k.action == action)
            return InputEvent{Kind::key_down, k.key, {.alt = k.alt}, false, code};
    return std::nullopt;
}

Routing InputRouter::go_on() {
    move(PauseCause::press);
    return drop(paused() ? "nothing goes on before the stop"
                         : "a press goes on, and the game never sees it");
}

Routing InputRouter::key_down(const InputEvent& e) {
    const HostAction action = host_action(e.key, e.mods, options_.desktop);
    if (action != HostAction::none) {
        if (e.repeat) return {Use::drop, action, false, "a held host key acts once"};
        if (key_handling(action) == KeyHandling::pause) {
            const bool was_paused = paused();
            move(PauseCause::pause_key);
            return {Use::act, action, false,
                    !paused()    ? "the pause key goes on"
                    : was_paused ? "nothing goes on before the stop"
                                 : "the pause key pauses"};
        }
        return {Use::act, action, false, "a host key does its job, paused or not"};
    }
    if (paused()) {
        if (e.repeat) return drop("a key held since before the pause does not go on");
        resume_key_held_ = true;
        resume_key_ = e.code;
        return go_on();
    }
    if (e.repeat && resume_key_held_ && e.code == resume_key_)
        return drop("the key that went on stays out of the game while held");
    return pass("a key reaches the running game");
}

Routing InputRouter::route(const InputEvent& e) {
    switch (e.kind) {
    case Kind::quit:
        return {Use::quit, HostAction::none, false, "quit ends the game, paused or not"};
    case Kind::key_down: {
        const Routing routing = key_down(e);
        press_kept_out_ = routing.use != Use::pass;
        return routing;
    }
    case Kind::text:
        if (press_kept_out_ || paused()) {
            press_kept_out_ = false;
            return drop("the text of a press kept from the game is kept from it too");
        }
        return pass("the text of a key reaches the running game");
    case Kind::key_up:
        if (resume_key_held_ && e.code == resume_key_) resume_key_held_ = false;
        return pass("a release always passes");
    case Kind::modifier_down:
        return drop("a lone modifier is not a key press");
    case Kind::system_key:
        return drop("the desktop's own keys are not the game's");
    case Kind::focus_lost:
    case Kind::hidden: {
        move(e.kind == Kind::hidden ? PauseCause::hidden : PauseCause::focus_lost);
        Routing routing = pass("no focus or hidden: what is held is let go");
        routing.release_held = true;
        return routing;
    }
    case Kind::focus_gained:
    case Kind::shown:
        move(e.kind == Kind::shown ? PauseCause::shown : PauseCause::focus_gained);
        return pass("focus or sight back does not go on by itself");
    case Kind::click:
        return paused() ? go_on() : pass("a click reaches the running game");
    case Kind::pad_down:
        return paused() ? go_on() : pass("a pad's button reaches the running game");
    case Kind::pad_up:
    case Kind::pad_added:
    case Kind::pad_removed:
        return pass("pad events other than a press always pass");
    case Kind::suspend:
        move(PauseCause::suspend);
        return pass("the game pauses before the process is stopped");
    }
    return pass("unknown event");
}

} // namespace rr
