#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/machine.hpp"
#include "records/record.hpp"
#include "replays/race_keeper.hpp"
#include "replays/replay.hpp"
#include "replays/session.hpp"

namespace rr {

// The game on the headless host in the session that every edition plays, every race kept
// as it finishes: for the replays' tests and the corpus of replays.
struct RecordedGame {
    struct Kept {
        Replay replay;                // whole, through the outcome screen
        std::optional<Record> record; // a race won's, naming no replay
        std::optional<Replay> at_win; // what a race won was kept with the moment it was won
    };

    // Keeps each race in `kept`, and tells `also` when set.
    struct Keeper : RaceKeeper {
        RecordedGame& g;
        std::optional<Kept> won; // the race won, while its win screen runs
        explicit Keeper(RecordedGame& game) : g(game) {}
        void keep(const Replay& replay, const std::optional<Record>& record) override;
        void lengthen(const Replay& replay) override;
    };

    HeadlessHost host;
    Keeper keeper{*this};
    Session session{host, "2.0", {&keeper}};
    Machine& m = session.machine();
    Game& game = session.game();
    std::vector<Kept> kept;
    // Told of each race too, as the desktop program's keeper would be.
    RaceKeeper* also = nullptr;
    Next screen = Next::title; // the screen running now

    explicit RecordedGame(double time_of_day = 12 * 3600.0) : host(time_of_day) {}

    // Plays from start-up until `races` races are kept whole or `frames` frames have passed.
    // At every frame `driver` may type a key into the buffer; it is told the screen running.
    void play(int races, const std::function<KeyCode(RecordedGame&)>& driver,
              std::int64_t frames = 1'000'000);
};

// A driver for the screens around the race: PLAY on the title screen, and a key `key_after`
// frames into an outcome screen (by default once it waits for one; sooner, the key waits
// in the buffer until it does), the race itself left to `race`.
std::function<KeyCode(RecordedGame&)> play_races(std::function<KeyCode(RecordedGame&)> race,
                                                 int key_after = 60 * 8);

} // namespace rr
