#pragma once

#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/illegal.hpp"
#include "machine/machine.hpp"

namespace rr::bench {

// The headless machine with a game on it, as start-up and the title screen's restart point
// leave it, so that a race or an outcome screen can run directly.
struct BenchGame {
    HeadlessHost host;
    Machine m{host};
    Game game{m};

    BenchGame() {
        m.set_screen_mode();
        game.time_format = "###:##.## ";
        restart_race();
    }

    // The race's numbers the restart point sets.
    void restart_race() {
        game.race.minutes = 0;
        game.race.row_y = 0;
        game.race.rows_passed = 0;
        game.race.minute_start = m.clock_seconds();
    }

    // Runs `screen` up to its first wait for a frame: all it draws before it shows anything.
    template <typename Screen>
    void draw_until_first_frame(Screen screen) {
        host.set_frame_limit(host.frame());
        try {
            screen(game);
        } catch (const QuitRequested&) {
        }
        host.set_frame_limit(-1);
    }
};

} // namespace rr::bench
