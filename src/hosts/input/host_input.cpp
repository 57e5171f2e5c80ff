#include "hosts/input/host_input.hpp"

namespace rr {

Routing HostInput::take(const InputEvent& event) {
    const Routing routing = router_.route(event);
    if (routing.release_held) side_.release_held();
    if (routing.use == Routing::Use::act && key_handling(routing.key) == KeyHandling::job)
        side_.act(routing.key);
    return routing;
}

void HostInput::hold() {
    if (!paused()) return;
    side_.freeze(true);
    // Paused, nothing held goes on repeating, and its release may come after the pause.
    side_.release_held();
    side_.dim(true);
    while (paused()) {
        if (router_.state() == PauseState::stopping) {
            side_.stop_process();
            router_.stopped();
        } else {
            side_.wait_for_input();
        }
    }
    side_.dim(false);
    side_.freeze(false);
}

} // namespace rr
