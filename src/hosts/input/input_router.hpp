#pragma once

#include <optional>
#include <string_view>

#include "hosts/input/host_keys.hpp"
#include "hosts/input/pause_policy.hpp"

namespace rr {

// What a host tells the router: every input event, said in no host's own terms.
struct InputEvent {
    enum class Kind {
        key_down,      // a key that is not a modifier, pressed or repeated by the system
        key_up,        // any key released
        text,          // the text a key press typed, after that press
        modifier_down, // Shift, Ctrl, Alt, the system key or a lock key, alone
        system_key,    // a key the desktop keeps for itself: volume, media, brightness
        focus_lost,
        focus_gained,
        hidden, // minimised, or the page hidden
        shown,
        click, // a mouse button or a tap on the picture
        pad_down,
        pad_up,
        pad_added,
        pad_removed,
        suspend, // the process is about to be stopped (Ctrl+Z in its terminal)
        quit,
    };
    Kind kind;
    TableKey key = TableKey::other; // key_down: which of the host's keys, if one
    Modifiers mods{};               // key_down
    bool repeat = false;            // key_down: the system's repeat of a held key
    int code = 0;                   // key_down, key_up: the physical key, to pair them
};

// A press of the first of the host's keys for `action`, as a button that stands for it gives;
// none when no key has that action.
std::optional<InputEvent> host_key_press(HostAction action, int code);

// What becomes of one event: handled as usual (a key to the game, a pad's event to the pads,
// a window's to the window), dropped, the host's `key` acted on, or the end of the game.
// `key` names the host key a press is, acted on or not (held, it acts once), so that the
// browser's own use of it is cancelled as well. With `release_held` no release may come for
// what is held: keys, pad and touch buttons are let go.
struct Routing {
    enum class Use { pass, drop, act, quit };
    Use use = Use::pass;
    HostAction key = HostAction::none;
    bool release_held = false;
    std::string_view rule; // the rule that decided, for tests and for reading
    friend bool operator==(const Routing& a, const Routing& b) {
        return a.use == b.use && a.key == b.key && a.release_held == b.release_held;
    }
};

// Which events reach the game and which are the host's, and what they do to the pause: the
// one set of rules every host follows.
//
// A press that goes on from a pause never reaches the game, nor do its text and its system
// repeat after. A lone modifier is not a press, nor is a key held since before the pause. A
// host key does its job, paused or not, and reaches the game neither. Pad events other than a
// button press always pass, so a pad plugged in while paused is opened and a release is never
// lost. Losing the focus or being hidden lets go of whatever is held.
class InputRouter {
  public:
    struct Options {
        bool autopause = true;
        bool desktop = true; // the desktop's own host keys (the screenshot) count
    };
    explicit InputRouter(Options options) : options_(options) {}

    Routing route(const InputEvent& event);
    // The host has stopped the process as asked, and it goes on.
    void stopped() { move(PauseCause::stopped); }

    PauseState state() const { return state_; }
    bool paused() const { return is_paused(state_); }

  private:
    void move(PauseCause cause) { state_ = next_pause_state(state_, cause, options_.autopause); }
    Routing key_down(const InputEvent& event);
    // Paused, a key press, a click or a pad's button goes on, kept from the game.
    Routing go_on();

    Options options_;
    PauseState state_ = PauseState::running;
    // The key that went on from the pause, held: its system repeats stay out of the game too.
    bool resume_key_held_ = false;
    int resume_key_ = 0;
    // The last key press did not reach the game: neither does the text it typed.
    bool press_kept_out_ = false;
};

} // namespace rr
