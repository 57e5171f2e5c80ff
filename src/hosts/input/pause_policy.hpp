#pragma once

namespace rr {

// Whether the game stands still, and why.
enum class PauseState {
    running,
    by_player, // the pause key, or the page's Pause button
    automatic, // the window lost the focus or was minimised, the page hidden; or stopped
    stopping,  // Ctrl+Z in the terminal: paused, the process yet to be stopped
};

// What moves the game between those states.
enum class PauseCause {
    pause_key,    // a host key whose job is the pause
    press,        // any other key press, a click, a tap or a pad's button
    focus_lost,   //
    focus_gained, //
    hidden,       // minimised, or the page hidden
    shown,        //
    suspend,      // the process is to be stopped
    stopped,      // the host has stopped the process, and it was continued
};

// The pause, as a state machine every host follows. The pause key pauses and goes on; paused,
// any other press goes on too, whoever paused. With autopause the game pauses when it loses
// the focus or is hidden, and never goes on by itself. Ctrl+Z pauses the game before the
// process stops, autopause or not, and it is still paused when continued. The stop comes
// first: nothing goes on before it.
constexpr PauseState next_pause_state(PauseState state, PauseCause cause, bool autopause) {
    using S = PauseState;
    using C = PauseCause;
    if (state == S::stopping) return cause == C::stopped ? S::automatic : S::stopping;
    switch (cause) {
    case C::suspend:
        return S::stopping;
    case C::pause_key:
        return state == S::running ? S::by_player : S::running;
    case C::press:
        return S::running;
    case C::focus_lost:
    case C::hidden:
        return state == S::running && autopause ? S::automatic : state;
    case C::focus_gained:
    case C::shown:
    case C::stopped:
        return state;
    }
    return state;
}

constexpr bool is_paused(PauseState state) {
    return state != PauseState::running;
}

} // namespace rr
