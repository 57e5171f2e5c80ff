#pragma once

#include <functional>
#include <optional>

#include "game/game.hpp"
#include "replays/recording_host.hpp"
#include "replays/replay.hpp"

namespace rr {

// Records every race of a game played on `host`, told where races begin and end by the
// screens the dispatch loop enters: from PLAY to Esc, or through the win or lose screen
// until it has played its sound and waits for a key. Each race recorded goes to `keep`,
// with the race won when it was won.
class RaceRecorder {
  public:
    using Keep = std::function<void(const Replay&, const std::optional<WonRace>&)>;

    RaceRecorder(RecordingHost& host, Game& game, std::string game_version, Keep keep)
        : host_(host), game_(game), game_version_(std::move(game_version)), keep_(std::move(keep)) {
    }

    // The dispatch loop's `entering`: told each screen before it runs.
    void entering(Next next);
    // Told of the race won, from the game's on_win.
    void won(const WonRace& race) { won_ = race; }
    // The program ends: a race whose outcome is known is kept as far as it went; one still
    // running is dropped.
    void quit();

  private:
    void begin();
    void finish();

    enum class Phase { idle, racing, outcome };

    RecordingHost& host_;
    Game& game_;
    std::string game_version_;
    Keep keep_;
    Phase phase_ = Phase::idle;
    Replay replay_;
    std::optional<WonRace> won_;
};

} // namespace rr
