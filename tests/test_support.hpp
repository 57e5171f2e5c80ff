#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "headless_game.hpp"

namespace rr::test {

// Thrown from a frame hook to stop a screen wherever it is waiting.
struct Stop {};

// The headless game, with what the tests read and how they stop it.
struct Rig : HeadlessGame {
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
            play(first);
            return Next::exit;
        } catch (const Stop&) {
        } catch (const QuitRequested&) {
        }
        return std::nullopt;
    }
};

} // namespace rr::test
