#pragma once

#include <string_view>

#include "hosts/input/host_keys.hpp"

namespace rr {

// What a host tells the pause policy: every input event, said in no host's own terms.
struct PauseEvent {
    enum class Kind {
        key_down,      // a key that is not a modifier, pressed or repeated by the system
        key_up,        // any key released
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

// What the host does with the event. `change` moves the game between running and paused
// (or ends it); `use` says what becomes of the event itself: handled as usual (a key to the
// game, a pad's event to the pads, a window's to the window), dropped, or the host `action`.
// A key press dropped or acted on never reaches the game, nor does any text it types.
struct PauseDecision {
    enum class Change { none, pause, resume, quit };
    enum class Use { pass, drop, act };
    Change change = Change::none;
    Use use = Use::pass;
    HostAction action = HostAction::none;
    std::string_view rule; // the rule that decided, for tests and for reading
    friend bool operator==(const PauseDecision& a, const PauseDecision& b) {
        return a.change == b.change && a.use == b.use && a.action == b.action;
    }
};

// When the game pauses and goes on, which keys are the host's and which reach the game: the
// one set of rules every host follows.
//
// Paused, the game's time stands still until a key press, a click or a pad's button; that
// press never reaches the game, nor does its system repeat after. A lone modifier is not a
// press, nor is a key held since before the pause. A host key does its job and leaves the
// game as it was, except the pause key, which goes on. Pad events other than a button press
// always pass, so a pad plugged in while paused is opened and a release is never lost.
// With autopause the game pauses when its window loses the focus or is hidden; it never
// goes on by itself.
class PausePolicy {
  public:
    struct Options {
        bool autopause = true;
        bool desktop = true; // the desktop's own host keys (the screenshot) count
    };
    explicit PausePolicy(Options options) : options_(options) {}

    PauseDecision decide(const PauseEvent& event);

    bool paused() const { return paused_; }
    void set_autopause(bool on) { options_.autopause = on; }

  private:
    PauseDecision change(PauseDecision decision);

    Options options_;
    bool paused_ = false;
    // The key that resumed the game, held: its system repeats stay out of the game too.
    bool resume_key_held_ = false;
    int resume_key_ = 0;
};

} // namespace rr
