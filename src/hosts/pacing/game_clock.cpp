#include "hosts/pacing/game_clock.hpp"

#include <cmath>

#include "hosts/pacing/time_of_day.hpp"

namespace rr {

GameClock::GameClock(std::function<Steady::time_point()> steady,
                     std::function<Wall::time_point()> wall)
    : GameClock(local_time_of_day(wall()), std::move(steady)) {}

GameClock::GameClock(double start_of_day, std::function<Steady::time_point()> steady)
    : steady_(std::move(steady)), start_(steady_()), start_of_day_(start_of_day) {}

double GameClock::seconds() const {
    const Steady::time_point now = paused_at_ ? *paused_at_ : steady_();
    return std::chrono::duration<double>(now - start_ - paused_for_).count();
}

double GameClock::time_of_day() const {
    return std::fmod(start_of_day_ + seconds(), 86400.0);
}

void GameClock::pause() {
    if (!paused_at_) paused_at_ = steady_();
}

void GameClock::resume() {
    if (!paused_at_) return;
    paused_for_ += steady_() - *paused_at_;
    paused_at_.reset();
}

} // namespace rr
