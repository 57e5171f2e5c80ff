#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "machine/text.hpp"
#include "race_support.hpp"
#include "records/record.hpp"
#include "replays/race_recorder.hpp"

namespace rr {
namespace {

using test::RaceRig;

// The race time as the win screen prints it, from a record.
std::string shown(const Record& record) {
    // `hundredths` holds the seconds part times 100, so 5999 is shown as 59.99.
    const std::array<float, 2> face{static_cast<float>(record.minutes),
                                    static_cast<float>(record.hundredths) / 100};
    return format_numbers("###:##.## ", face);
}

// What the win screen tells of the race won.
struct Told : RaceListener {
    std::optional<WonRace> race;
    void ended(RaceOutcome) override {}
    void won(const WonRace& r) override { race = r; }
};

TEST(WonRaceRecord, TheTimeIsKeptAsTheWinScreenShowsIt) {
    const struct {
        float minutes, seconds;
        const char* kept;
    } cases[] = {
        {1, 59.996f, "2:00.00"},
        {1, 59.994f, "1:59.99"},
        {0, 5.5f, "0:05.50"},
        {3, 60.4f, "4:00.40"},
    };
    for (const auto& c : cases) {
        RaceRig rig;
        Told told;
        rig.game.listener = &told;
        prepare_race(rig.game);
        rig.m.set_text_colour(6);
        rig.game.race.minutes = c.minutes;
        rig.game.race.minute_start = rig.m.clock_seconds() - c.seconds;
        rig.host.press_at(10, KeyCode::ascii('x'));
        EXPECT_EQ(show_win_screen(rig.game), Next::title);
        ASSERT_TRUE(told.race) << c.kept;
        const Record kept = record_of(finish_of(*told.race), 0);
        EXPECT_EQ(time_text(kept), c.kept);
        EXPECT_EQ(shown(kept), test::read_clock_text(rig, 27, 33, 10, 6)) << c.kept;
        EXPECT_EQ(kept.speed, static_cast<int>(rig.game.race.speed));
    }
}

} // namespace
} // namespace rr
