#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/machine.hpp"
#include "replays/race_recorder.hpp"
#include "replays/recording_host.hpp"
#include "replays/replay.hpp"

namespace rr {

// The game on the headless host with every race recorded, as the desktop program records
// them: for the replays' tests and the corpus of replays.
struct RecordedGame {
    struct Kept {
        Replay replay;
        std::optional<WonRace> won;
    };

    HeadlessHost host;
    RecordingHost recording{host};
    Machine m{recording};
    Game game{m};
    std::vector<Kept> kept;
    // Told of each race kept too, as the desktop program would be.
    RaceRecorder::Keep also_keep;
    RaceRecorder recorder{recording, game, "2.0",
                          [this](const Replay& r, const std::optional<WonRace>& w) {
                              kept.push_back({r, w});
                              if (also_keep) also_keep(r, w);
                          }};
    Next screen = Next::title; // the screen running now

    explicit RecordedGame(double time_of_day = 12 * 3600.0);

    // Plays from start-up until `races` races are kept or `frames` frames have passed.
    // At every frame `driver` may type a key into the buffer; it is told the screen running.
    void play(int races, const std::function<KeyCode(RecordedGame&)>& driver,
              std::int64_t frames = 1'000'000);
};

// A driver for the screens around the race: PLAY on the title screen, and a key once the
// outcome screens wait for one, the race itself left to `race`.
std::function<KeyCode(RecordedGame&)> play_races(std::function<KeyCode(RecordedGame&)> race);

} // namespace rr
