#pragma once

#include <string>
#include <vector>

#include "game/game.hpp"
#include "replays/race_keeper.hpp"
#include "replays/recording_host.hpp"
#include "replays/replay.hpp"

namespace rr {

// What the records keep of a race won: the time in whole hundredths, as the win screen
// printed it, and the speed and the hits.
Finish finish_of(const WonRace& race);

// Records every race of a game played on `host`, told by the game where each race begins
// and how it ends: from PLAY to Esc, or through the win or lose screen until it has played
// its sound and waits for a key. Each race recorded goes to every keeper. A race won goes the
// moment its time is known, its replay cut at the win screen's first frame, before that
// frame is shown; its whole replay follows once the win screen waits for a key.
class RaceRecorder : public RaceListener {
  public:
    RaceRecorder(RecordingHost& host, Game& game, std::string game_version,
                 std::vector<RaceKeeper*> keepers)
        : host_(host), game_(game), game_version_(std::move(game_version)),
          keepers_(std::move(keepers)) {
        host_.tell(&events_);
    }
    RaceRecorder(const RaceRecorder&) = delete;
    RaceRecorder& operator=(const RaceRecorder&) = delete;

    void started() override;
    void ended(RaceOutcome outcome) override;
    void won(const WonRace& race) override;
    // The program ends: a race whose outcome is known is kept as far as it went; one still
    // running is dropped.
    void quit();
    // The dispatch loop enters `next`. The race's outcome screen comes first; once it gives
    // way, its recording ends there if it has not yet: a key already waiting when it came to
    // wait left it without a frame of waiting.
    void entering(Next next);

  private:
    // What the recording host does by itself: the win screen's first frame, when the race won
    // is kept as far as it went, and the end of an outcome screen's recording.
    struct Events : RecordingEvents {
        RaceRecorder& recorder;
        explicit Events(RaceRecorder& r) : recorder(r) {}
        void frame_due(const Screen& screen) override { recorder.keep_won(screen); }
        void stopped() override { recorder.finish(); }
    };

    void keep_won(const Screen& screen);
    void finish();

    enum class Phase { idle, racing, outcome };

    RecordingHost& host_;
    Game& game_;
    std::string game_version_;
    std::vector<RaceKeeper*> keepers_;
    Phase phase_ = Phase::idle;
    Replay replay_;
    bool kept_won_ = false; // the race won is with the keepers, to be lengthened
    Events events_{*this};
};

} // namespace rr
