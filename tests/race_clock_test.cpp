/*
 * Checks the race clock's arithmetic on plain values, then the time shown on screen while an
 * autopilot drives. watch_clock plays a race on a RaceRig, compares the text with the machine's
 * clock at every pass and returns the final RaceState, from which the tests take the minute count
 * and minute_start. Clock values are seconds since midnight, so sums and differences have to wrap
 * at 86400.
 */
#include <gtest/gtest.h>

#include <string>

#include "race/race_clock.hpp"
#include "race_support.hpp"

namespace rr {
namespace {

using test::RaceRig;

TEST(RaceClock, ElapsedTimeAndTheNextMinuteRunOnAcrossMidnight) {
    const struct {
        float start, now, seconds;
    } spans[] = {
        {43200, 43265.5f, 65.5f}, {43200, 43200, 0},      {86399.5f, 0.5f, 1},
        {86370, 29.75f, 59.75f},  {86340, 0.25f, 60.25f},
    };
    // A negative difference means midnight has passed and gains 86400: 29.75 - 86370 + 86400 =
    // 59.75.
    for (const auto& s : spans)
        EXPECT_FLOAT_EQ(seconds_since(s.start, s.now), s.seconds) << s.start << " to " << s.now;
    const struct {
        float minute_start, next;
    } minutes[] = {{43200, 43260}, {86339.5f, 86399.5f}, {86340, 0}, {86399.5f, 59.5f}};
    // 86340 + 60 is exactly a full day and must give 0, not 86400.
    for (const auto& m : minutes)
        EXPECT_FLOAT_EQ(minute_after(m.minute_start), m.next) << m.minute_start;
}

TEST(RaceClock, FaceCarriesTheWholeMinutesOfTheRoundedSeconds) {
    const struct {
        float minutes, seconds, shown_minutes, shown_seconds;
    } cases[] = {
        {1, 5.5f, 1, 5.5f},  {0, 59.994f, 0, 59.99f}, {1, 59.996f, 2, 0},
        {1, 60.4f, 2, 0.4f}, {0, 125.07f, 2, 5.07f},  {3, 0, 3, 0},
    };
    // Rounding to hundredths comes before the carry: 59.996 becomes 60.00 and so a new minute,
    // while 59.994 stays 59.99.
    for (const auto& c : cases) {
        const ClockFace face = clock_face(c.minutes, c.seconds);
        EXPECT_EQ(face.minutes, c.shown_minutes) << c.minutes << " " << c.seconds;
        EXPECT_FLOAT_EQ(face.seconds, c.shown_seconds) << c.minutes << " " << c.seconds;
    }
}

// Runs a race from `time_of_day` for `seconds`, slowed to speed 1 when `slow`, and checks
// the clock text of every pass against the real time since the race clock started.
RaceState watch_clock(double time_of_day, double seconds, bool slow) {
    RaceRig rig;
    rig.host.set_time_of_day(time_of_day);
    rig.set_up();
    const double start = rig.game.race.minute_start;
    double reading = rig.m.clock_seconds(); // what the next pass reads
    int wrong = 0;
    std::string first_wrong;
    rig.drive([&](RaceRig& r) {
        const std::string text = test::read_clock_text(r, 2, 50, 10, 6);
        double expected = reading - start;
        if (expected < 0) expected += 86400;
        bool right =
            text.find_first_of("?%") == std::string::npos && text[3] == ':' && text[9] == ' ';
        if (right) {
            const double shown_seconds = std::stod(text.substr(4, 5));
            const double shown = std::stoi(text.substr(0, 3)) * 60 + shown_seconds;
            // Text in hundredths can be 0.005 off; the remainder is slack for the arithmetic.
            right = shown_seconds < 60 && std::abs(shown - expected) < 0.0051;
        }
        if (!right && wrong++ == 0)
            first_wrong = "'" + text + "' at " + std::to_string(expected) + " s";
        // Taken after the check, because the next pass draws its text from this reading.
        reading = r.m.clock_seconds();
        if (r.host.frame() >= seconds * 60) throw test::Stop{};
        // Six downs, three to a step, take the speed from 3 to 1. At speed 3 the 99 rows are over
        // after 11484 frames, about 191 s, too soon for a run of 310 s.
        if (slow && r.host.frame() <= 6) return key_down;
        return autopilot::dodge(r.game.race);
    });
    EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
    return rig.game.race;
}

TEST(RaceClock, ShowsTheRaceTimeAndCountsMinutesWithoutDrift) {
    const double noon = 12 * 3600.0;
    RaceRig reference;
    // A second rig set to the same time of day gives the start as the race reads it, in whole
    // ticks.
    reference.host.set_time_of_day(noon);
    const float start = reference.m.clock_seconds();
    const RaceState race = watch_clock(noon, 5 * 60 + 10, true);
    EXPECT_EQ(race.minutes, 5);
    // Each new minute adds 60 to the last start. Taking the clock's reading instead would add a
    // small delay every minute.
    EXPECT_FLOAT_EQ(race.minute_start, start + 300);
}

TEST(RaceClock, RunsOnAcrossMidnight) {
    const double before_midnight = 86400 - 90.0;
    RaceRig reference;
    reference.host.set_time_of_day(before_midnight);
    const float start = reference.m.clock_seconds();
    const RaceState race = watch_clock(before_midnight, 150, false);
    EXPECT_EQ(race.minutes, 2);
    // The race starts near 86310, so its second minute ends about 30 s after midnight.
    EXPECT_FLOAT_EQ(race.minute_start, static_cast<float>(start + 120.0 - 86400));
}

} // namespace
} // namespace rr
