#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>

#include "hosts/pacing/game_clock.hpp"
#include "race/race_clock.hpp"
#include "race_support.hpp"

namespace rr {
namespace {

using namespace std::chrono_literals;

// A machine's clocks that the test drives: the steady clock moves only when told, the wall
// clock with it plus whatever the test steps it by (a person setting it, summer time).
struct DrivenClocks {
    GameClock::Steady::time_point steady = GameClock::Steady::time_point{} + 1000h;
    GameClock::Wall::time_point wall;
    GameClock::Wall::duration wall_step{};

    explicit DrivenClocks(double time_of_day) {
        // Local midnight of some day, then the time of day wanted.
        std::tm day{};
        day.tm_year = 126;
        day.tm_mon = 5;
        day.tm_mday = 10;
        day.tm_isdst = -1;
        wall = GameClock::Wall::from_time_t(std::mktime(&day)) +
               std::chrono::duration_cast<GameClock::Wall::duration>(
                   std::chrono::duration<double>(time_of_day));
    }
    void advance(std::chrono::nanoseconds d) {
        steady += d;
        wall += std::chrono::duration_cast<GameClock::Wall::duration>(d);
    }
    GameClock clock() {
        return GameClock([this] { return steady; }, [this] { return wall + wall_step; });
    }
};

// The headless host with its time taken from a GameClock over driven clocks: a frame is a
// sixtieth of a second of steady time.
class ClockedHost : public HeadlessHost {
  public:
    explicit ClockedHost(DrivenClocks& clocks) : clocks_(clocks), clock_(clocks.clock()) {}

    void next_frame(const Screen& screen, KeyBuffer& keys) override {
        clocks_.advance(std::chrono::nanoseconds(1'000'000'000 / 60));
        HeadlessHost::next_frame(screen, keys);
    }
    double steady_seconds() override { return clock_.seconds(); }
    double time_of_day() override { return clock_.time_of_day(); }
    GameClock& clock() { return clock_; }

  private:
    DrivenClocks& clocks_;
    GameClock clock_;
};

// A race on the clocked host, set up as the title screen's restart point leaves it.
struct ClockedRace {
    DrivenClocks clocks;
    ClockedHost host{clocks};
    Machine m{host};
    Game game{m};

    explicit ClockedRace(double time_of_day) : clocks(time_of_day) {
        m.set_screen_mode();
        game.race.minutes = 0;
        game.race.row_y = 0;
        game.race.rows_passed = 0;
        game.race.minute_start = m.clock_seconds();
        game.time_format = "###:##.## ";
        game.menu_choice = 1;
        prepare_race(game);
        draw_race_screen(game);
    }

    // The race time its clock stands at: whole minutes counted, and the seconds since.
    double race_seconds() {
        return game.race.minutes * 60.0 + seconds_since(game.race.minute_start, m.clock_seconds());
    }

    // Races, out of the bricks' way, until `done` says to stop; `each_frame` runs first at
    // every frame.
    void drive(
        std::function<bool()> done, std::function<void()> each_frame = [] {}) {
        host.on_frame([&](std::int64_t) {
            each_frame();
            if (done()) throw test::Stop{};
            // Slowed to speed 1 first, as a careful driver would.
            const KeyCode key = host.frame() <= 6 ? key_down : autopilot::dodge(game.race);
            if (!key.empty()) m.keys().push(key);
        });
        try {
            run_race(game);
            FAIL() << "the race ended";
        } catch (const test::Stop&) {
        }
    }
};

double steady_since(const DrivenClocks& clocks, GameClock::Steady::time_point start) {
    return std::chrono::duration<double>(clocks.steady - start).count();
}

TEST(GameClock, RaceTimeCountsRealTimeWhateverTheWallClockDoes) {
    const struct {
        const char* what;
        double time_of_day;
        std::chrono::seconds step;
    } cases[] = {
        {"the wall clock set back an hour", 12 * 3600.0, -1h},
        {"the wall clock set on an hour", 12 * 3600.0, 1h},
        {"set back five seconds", 12 * 3600.0, -5s},
        {"started seconds before midnight", 86400 - 4.0, 0s},
        {"before midnight, set back an hour after it", 86400 - 4.0, -1h},
    };
    for (const auto& c : cases) {
        ClockedRace race(c.time_of_day);
        const auto start = race.clocks.steady;
        const double at_start = race.race_seconds();
        race.drive([&] { return steady_since(race.clocks, start) >= 75; },
                   [&] {
                       if (steady_since(race.clocks, start) >= 20) race.clocks.wall_step = c.step;
                   });
        EXPECT_NEAR(race.race_seconds() - at_start, 75, 0.1) << c.what;
        EXPECT_EQ(race.game.race.minutes, 1) << c.what;
    }
}

TEST(GameClock, APausedMinuteLeavesTheRaceTimeWhereItWas) {
    ClockedRace race(12 * 3600.0);
    const auto start = race.clocks.steady;
    double before = -1, after = -1;
    race.drive([&] { return after >= 0; },
               [&] {
                   if (steady_since(race.clocks, start) < 30) return;
                   // What a paused host does: nothing reaches the game while a minute passes.
                   before = race.race_seconds();
                   race.host.clock().pause();
                   race.clocks.advance(60s);
                   EXPECT_EQ(race.race_seconds(), before);
                   race.host.clock().resume();
                   after = race.race_seconds();
               });
    EXPECT_NEAR(before, 30, 0.1);
    EXPECT_NEAR(after, before, 0.001);
    EXPECT_EQ(race.game.race.minutes, 0);
}

TEST(GameClock, TimeOfDayWrapsAtMidnightAndStandsStillWhilePaused) {
    DrivenClocks clocks(86400 - 1.5);
    GameClock clock = clocks.clock();
    EXPECT_NEAR(clock.time_of_day(), 86400 - 1.5, 1e-6);
    clocks.advance(2s);
    EXPECT_NEAR(clock.time_of_day(), 0.5, 1e-6);
    clock.pause();
    clocks.advance(10s);
    EXPECT_NEAR(clock.time_of_day(), 0.5, 1e-6);
    EXPECT_NEAR(clock.seconds(), 2, 1e-6);
    clock.resume();
    clocks.advance(1s);
    EXPECT_NEAR(clock.time_of_day(), 1.5, 1e-6);
    EXPECT_NEAR(clock.seconds(), 3, 1e-6);
}

} // namespace
} // namespace rr
