#include "replays/race_recorder.hpp"

#include <cmath>

#include "replays/game_state.hpp"

namespace rr {

void RaceRecorder::entering(Next next) {
    if (phase_ == Phase::outcome) finish();
    if (phase_ == Phase::racing) {
        replay_.speed = static_cast<int>(game_.race.speed);
        replay_.hits = static_cast<int>(game_.race.damage);
        if (next == Next::win || next == Next::lose) {
            replay_.outcome = next == Next::win ? ReplayOutcome::won : ReplayOutcome::lost;
            phase_ = Phase::outcome;
            host_.stop_when_waiting();
        } else {
            replay_.outcome = ReplayOutcome::abandoned;
            finish();
        }
    }
    if (next == Next::race) begin();
}

void RaceRecorder::quit() {
    if (phase_ == Phase::outcome) finish();
    phase_ = Phase::idle;
    host_.take();
}

void RaceRecorder::begin() {
    Machine& m = game_.m;
    replay_ = Replay{};
    won_.reset();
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

void RaceRecorder::finish() {
    host_.stop(game_.m.screen());
    replay_.stream = host_.take();
    if (won_) {
        replay_.minutes = static_cast<int>(won_->minutes);
        replay_.hundredths =
            static_cast<int>(std::lround(static_cast<double>(won_->seconds) * 100));
    }
    phase_ = Phase::idle;
    keep_(replay_, won_);
}

} // namespace rr
