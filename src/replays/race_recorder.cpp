#include "replays/race_recorder.hpp"

#include <cmath>
#include <ctime>

#include "replays/game_state.hpp"

namespace rr {

Finish finish_of(const WonRace& race) {
    // The seconds are already rounded to hundredths, as printed.
    return {static_cast<int>(race.minutes),
            static_cast<int>(std::lround(static_cast<double>(race.seconds) * 100)),
            static_cast<int>(race.speed), static_cast<int>(race.hits)};
}

void RaceRecorder::started() {
    Machine& m = game_.m;
    replay_ = Replay{};
    kept_won_ = false;
    replay_.game_version = game_version_;
    replay_.game_state = game_state_of(game_);
    ReplayStart& start = replay_.start;
    start.random_state = m.random().state();
    start.palette = m.screen().palette();
    start.text_colour = m.text().colour();
    KeyBuffer waiting = m.keys();
    while (waiting.size() > 0) start.keys.push_back(waiting.pop());
    start.steady_base =
        host_.start([this](const Screen& screen) { return race_state_hash(screen, game_.race); });
    if (m.sound_end() > steady_from_units(start.steady_base)) start.sound_end = m.sound_end();
    phase_ = Phase::racing;
}

void RaceRecorder::ended(RaceOutcome outcome) {
    if (phase_ != Phase::racing) return;
    replay_.speed = static_cast<int>(game_.race.speed);
    replay_.hits = static_cast<int>(game_.race.damage);
    switch (outcome) {
    case RaceOutcome::won:
        replay_.outcome = ReplayOutcome::won;
        break;
    case RaceOutcome::lost:
        replay_.outcome = ReplayOutcome::lost;
        break;
    case RaceOutcome::abandoned:
        replay_.outcome = ReplayOutcome::abandoned;
        finish();
        return;
    }
    // The outcome screen is recorded too, up to its wait for a key.
    phase_ = Phase::outcome;
    host_.stop_when_waiting();
}

void RaceRecorder::won(const WonRace& race) {
    if (phase_ != Phase::outcome) return;
    const Finish finish = finish_of(race);
    replay_.minutes = finish.minutes;
    replay_.hundredths = finish.hundredths;
    host_.mark_next_frame();
}

void RaceRecorder::keep_won(const Screen& screen) {
    replay_.stream = host_.lend(screen);
    const Record record = record_of(
        {replay_.minutes, replay_.hundredths, replay_.speed, replay_.hits}, std::time(nullptr));
    kept_won_ = true;
    for (RaceKeeper* keeper : keepers_) keeper->keep(replay_, record);
    host_.give_back(std::move(replay_.stream));
}

void RaceRecorder::quit() {
    if (phase_ == Phase::outcome) finish();
    phase_ = Phase::idle;
    host_.take();
}

void RaceRecorder::entering(Next next) {
    if (phase_ == Phase::outcome && next != Next::win && next != Next::lose) finish();
}

void RaceRecorder::finish() {
    host_.stop(game_.m.screen());
    replay_.stream = host_.take();
    phase_ = Phase::idle;
    for (RaceKeeper* keeper : keepers_) {
        if (kept_won_)
            keeper->lengthen(replay_);
        else
            keeper->keep(replay_, std::nullopt);
    }
    kept_won_ = false;
}

} // namespace rr
