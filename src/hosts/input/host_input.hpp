#pragma once

#include "hosts/input/input_router.hpp"

namespace rr {

// What only the host can do for its input and its pause, each in its own terms.
class InputSide {
  public:
    // A host key's job: fullscreen, mute, screenshot. The pause is the router's own.
    virtual void act(HostAction action) = 0;
    // Lets go of the keys, pad and touch buttons held: no release will come for them.
    virtual void release_held() = 0;
    // The game's clock and sound stop where they are, or go on from there.
    virtual void freeze(bool frozen) = 0;
    // The picture dimmed with PAUSED over it, or as the game drew it.
    virtual void dim(bool paused) = 0;
    // Sleeps until some input came and was given to HostInput::take, or a while has passed.
    virtual void wait_for_input() = 0;
    // Stops the process, as Ctrl+Z asked; returns once it is continued.
    virtual void stop_process() = 0;

  protected:
    ~InputSide() = default;
};

// A host's input: every event through the router, and what the routing asks of the host done
// here, once for every host.
class HostInput {
  public:
    HostInput(InputRouter::Options options, InputSide& side) : router_(options), side_(side) {}

    // Routes the event and does the host's part of it; gives the routing, for the host to
    // deliver the event when it passes.
    Routing take(const InputEvent& event);

    bool paused() const { return router_.paused(); }
    PauseState state() const { return router_.state(); }

    // Paused: the game stands still, its picture dimmed, while the host waits for the input
    // that goes on. Returns at once when running.
    void hold();

  private:
    InputRouter router_;
    InputSide& side_;
};

} // namespace rr
