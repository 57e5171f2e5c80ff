#pragma once

#include "headless_game.hpp"

namespace rr::bench {

// Runs `screen` up to its first wait for a frame: all it draws before it shows anything.
template <typename Screen>
void draw_until_first_frame(HeadlessGame& b, Screen screen) {
    b.host.set_frame_limit(b.host.frame());
    try {
        screen(b.game);
    } catch (const QuitRequested&) {
    }
    b.host.set_frame_limit(-1);
}

// The headless game with the title screen's restart values, so that a race or an outcome
// screen can run directly.
struct BenchGame : HeadlessGame {
    BenchGame() { set_restart_values(game); }
};

} // namespace rr::bench
