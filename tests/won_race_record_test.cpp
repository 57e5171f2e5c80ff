#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/record_keeper.hpp"
#include "machine/text.hpp"
#include "race_support.hpp"
#include "records/record.hpp"
#include "records_support.hpp"

namespace rr {
namespace {

using test::RaceRig;

// The records the desktop program's keeper wrote to `file`, none damaged.
std::vector<Record> records_in(const std::filesystem::path& file) {
    std::ostringstream complaints;
    auto records = read_records(file, complaints);
    EXPECT_EQ(complaints.str(), "");
    return records;
}

// The race time as the win screen prints it, from a record.
std::string shown(const Record& record) {
    const std::array<float, 2> face{static_cast<float>(record.minutes),
                                    static_cast<float>(record.hundredths) / 100};
    return format_numbers("###:##.## ", face);
}

// Runs the win screen to its end, a key typed during the tune.
void show_win_screen_to_the_end(RaceRig& rig) {
    rig.host.press_at(10, KeyCode::ascii('x'));
    EXPECT_EQ(show_win_screen(rig.game), Next::title);
}

TEST(WonRaceRecord, ARaceWonByThePlayerIsKeptWithTheTimeTheWinScreenShows) {
    test::ScratchFolder scratch;
    const auto file = scratch.path / "roadrumbler" / "records.tsv";
    RaceRig rig;
    rig.game.on_win = [&file](const WonRace& race) { keep_record(race, "", file); };
    rig.set_up();
    // Two bricks taken and a few speed steps, then the bricks dodged to the finish.
    int ups = 0;
    const auto outcome = rig.drive([&](RaceRig& r) {
        const RaceState& race = r.game.race;
        if (race.damage < 2) return autopilot::seek(race);
        if (ups < 6 && r.m.keys().size() == 0) return ++ups, key_up;
        return autopilot::dodge(race);
    });
    ASSERT_EQ(outcome, RaceOutcome::won);
    const std::time_t before = std::time(nullptr);
    show_win_screen_to_the_end(rig);
    const std::time_t after = std::time(nullptr);

    const auto records = records_in(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(shown(records[0]), test::read_clock_text(rig, 27, 33, 10, 6));
    EXPECT_EQ(records[0].speed, rig.game.race.speed);
    EXPECT_EQ(records[0].speed, 5);
    EXPECT_EQ(records[0].hits, 2);
    EXPECT_TRUE(records[0].date == record_of({}, before).date ||
                records[0].date == record_of({}, after).date)
        << records[0].date;
}

TEST(WonRaceRecord, TheTimeIsCarriedAsTheWinScreenCarriesIt) {
    const struct {
        float minutes, seconds;
        const char* kept;
    } cases[] = {
        {1, 59.996f, "2:00.00"},
        {1, 59.994f, "1:59.99"},
        {0, 5.5f, "0:05.50"},
        {3, 60.4f, "4:00.40"},
    };
    test::ScratchFolder scratch;
    const auto file = scratch.path / "records.tsv";
    for (const auto& c : cases) {
        RaceRig rig;
        rig.game.on_win = [&file](const WonRace& race) { keep_record(race, "", file); };
        prepare_race(rig.game);
        rig.m.set_text_colour(6);
        rig.game.race.minutes = c.minutes;
        rig.game.race.minute_start = rig.m.clock_seconds() - c.seconds;
        show_win_screen_to_the_end(rig);
        const Record kept = records_in(file).back();
        EXPECT_EQ(time_text(kept), c.kept);
        EXPECT_EQ(shown(kept), test::read_clock_text(rig, 27, 33, 10, 6)) << c.kept;
    }
    EXPECT_EQ(records_in(file).size(), std::size(cases));
}

// The data folder cannot be made (its place is taken by a file, which stops root as well):
// the player is told, once, and the win screen runs to its end.
TEST(WonRaceRecord, ARecordThatCannotBeSavedIsToldToThePlayer) {
    test::ScratchFolder scratch;
    const auto blocker = scratch.path / "roadrumbler";
    std::ofstream(blocker) << "not a folder\n";
    std::vector<std::string> told;
    RaceRig rig;
    rig.game.on_win = [&](const WonRace& race) {
        keep_record(race, "", blocker / "records.tsv",
                    [&](std::string_view t) { told.emplace_back(t); });
    };
    prepare_race(rig.game);
    show_win_screen_to_the_end(rig);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("the race is not recorded: ", 0), 0u) << told[0];
    EXPECT_NE(told[0].find(blocker.string()), std::string::npos) << told[0];
}

} // namespace
} // namespace rr
