#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace rr {

// The game's time on a real host. The time of day is read from the wall clock once, at
// start, and carried on by the steady clock, wrapping at midnight, so that setting the
// computer's clock or a change of summer time never reaches the game. While paused both
// stand still: the game finds after a pause the time it left.
class GameClock {
  public:
    using Steady = std::chrono::steady_clock;
    using Wall = std::chrono::system_clock;

    explicit GameClock(std::function<Steady::time_point()> steady = Steady::now,
                       std::function<Wall::time_point()> wall = Wall::now);
    // Starts at `start_of_day`, in seconds since midnight, instead of reading the wall clock.
    explicit GameClock(double start_of_day,
                       std::function<Steady::time_point()> steady = Steady::now);

    // Seconds since start, the time spent paused left out.
    double seconds() const;
    // Local time of day in seconds since midnight, with its fraction.
    double time_of_day() const;

    void pause();
    void resume();
    bool paused() const { return paused_at_.has_value(); }

  private:
    std::function<Steady::time_point()> steady_;
    Steady::time_point start_;
    Steady::duration paused_for_{};
    std::optional<Steady::time_point> paused_at_;
    double start_of_day_;
};

} // namespace rr
