#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "screens/flow.hpp"
#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"

namespace rr::test {

// Thrown from a frame hook to stop a screen wherever it is waiting.
struct Stop {};

// The headless machine with a game on it, in the state start-up leaves.
struct Rig {
    HeadlessHost host;
    Machine m{host};
    Game game{m};

    Rig() { m.set_screen_mode(); }

    std::uint8_t px(int x, int y) const { return m.screen().at(x, y); }
    const Palette& palette() const { return m.screen().palette(); }

    // Stops the run at the first frame for which `done` holds.
    void stop_when(std::function<bool(std::int64_t frame)> done) {
        host.on_frame([done = std::move(done)](std::int64_t frame) {
            if (done(frame)) throw Stop{};
        });
    }
    void stop_at_frame(std::int64_t frame) {
        stop_when([frame](std::int64_t f) { return f >= frame; });
    }

    // Runs the dispatch loop from `first` until a stop, the frame limit or EXIT.
    // Gives the screen the loop would run next, or nothing when it was stopped.
    std::optional<Next> run(Next first) {
        try {
            for (Next next = first; next != Next::exit;) next = rr::run(next, game);
            return Next::exit;
        } catch (const Stop&) {
        } catch (const QuitRequested&) {
        }
        return std::nullopt;
    }
};

} // namespace rr::test
