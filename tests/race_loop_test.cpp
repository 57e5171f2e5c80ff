/*
 * Drives the race loop pass by pass and compares its state, pixels and tones with worked values.
 * RaceRig::drive calls the given function at each poll for a key, and the function returns a key
 * or throws test::Stop to end the run. A pass moves the row by the speed, polls, acts on the key
 * and then tests for a hit, so the effect of a key is seen at the next poll. A race begins in lane
 * 5 at speed 3, and each poll takes one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race_support.hpp"

namespace rr {
namespace {

using test::RaceRig;

// The last column of the SPEED bar (73 when there is none), and whether the rest of the
// gauge's inside is panel colour.
struct SpeedBar {
    // The inside of the gauge starts at column 74 and each unit of speed adds ten columns, so
    // speed 3 ends at 74 + 30 = 104.
    int end = 73;
    bool clean = true;
};

SpeedBar speed_bar(const RaceRig& rig) {
    SpeedBar bar;
    while (bar.end < 184 && rig.px(bar.end + 1, 23) == 1) ++bar.end;
    for (int y = 18; y <= 28; ++y)
        for (int x = 74; x <= 184; ++x)
            bar.clean = bar.clean && rig.px(x, y) == (x <= bar.end ? 1 : 8);
    // Column 185 is the frame, which even a full bar must leave alone.
    bar.clean = bar.clean && rig.px(185, 23) == 14;
    return bar;
}

// The race as one poll finds it, before it acts on its key.
struct Poll {
    RaceState race;
    SpeedBar bar;
};

// Any brick colour on the field below y.
bool bricks_below(const RaceRig& rig, int y) {
    // The search includes line y itself.
    for (; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (test::is_brick_colour(rig.px(x, y))) return true;
    return false;
}

TEST(RaceLoop, ARowAtSpeedThreeTakes117PassesAndIsWipedAtItsEnd) {
    RaceRig rig;
    rig.set_up();
    std::vector<float> row_y;
    bool finish_bar_at_first_row = false, finish_bar_at_second_row = false, wiped = false;
    rig.drive([&](RaceRig& r) {
        const RaceState& race = r.game.race;
        if (race.rows_passed == 1) {
            row_y.push_back(race.row_y);
            if (row_y.size() == 1)
                finish_bar_at_first_row =
                    r.px(266, 23) == 2 && r.px(267, 28) == 2 && r.px(268, 23) == 8;
            return autopilot::dodge(race);
        }
        // In row n the FINISH bar ends at column 266 + n.
        finish_bar_at_second_row = r.px(268, 23) == 2 && r.px(269, 23) == 8;
        wiped = !bricks_below(r, 50 + 3 + 77);
        EXPECT_EQ(r.host.frame(), 117);
        EXPECT_EQ(race.row_y, 3);
        throw test::Stop{};
    });
    ASSERT_EQ(row_y.size(), 116u); // the 117th pass ends the row and reads no key
    // The last position polled is 116 * 3 = 348; the next step, to 351, ends the row.
    for (std::size_t i = 0; i < row_y.size(); ++i) ASSERT_EQ(row_y[i], 3.0f * (i + 1));
    EXPECT_TRUE(finish_bar_at_first_row);
    EXPECT_TRUE(finish_bar_at_second_row);
    EXPECT_TRUE(wiped);
    EXPECT_EQ(rig.game.race.damage, 0);
}

TEST(RaceLoop, ACarInABricksLaneIsHitAtTheFirstRowYOf174OrMore) {
    // Speed 10 is set at the first poll, when row_y is already 3, so the row goes 3, 13, ... 173,
    // 183 and passes over 174. Speeds 1 and 3 land on it exactly.
    const struct { float speed, hit_row_y; } cases[] = {{1, 174}, {3, 174}, {10, 183}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        RaceRig rig;
        rig.set_up();
        float last_row_y = 0, lane = 0;
        bool damage_bar = false, wiped = false;
        rig.drive([&](RaceRig& r) {
            RaceState& race = r.game.race;
            if (r.host.frame() == 1) race.speed = c.speed;
            if (race.rows_passed == 1) {
                // Overwritten at each poll of the first row, so both end up as they were at the
                // poll of the pass with the hit.
                last_row_y = race.row_y;
                lane = race.car_x;
                return autopilot::seek(race);
            }
            // The damage gauge starts at column 555 and a hit adds ten columns, so the first one
            // ends at 565.
            damage_bar = r.px(555, 23) == 4 && r.px(565, 28) == 4 && r.px(566, 23) == 8;
            // The new row's first step is at most 10 here, so an allowance of 11 keeps its own
            // bricks out of the search.
            wiped = !bricks_below(r, 50 + 11 + 77);
            throw test::Stop{};
        });
        const RaceState& race = rig.game.race;
        EXPECT_EQ(last_row_y, c.hit_row_y);
        EXPECT_EQ(race.damage, 1);
        EXPECT_EQ(race.car_x, lane);
        EXPECT_EQ(race.speed, c.speed);
        EXPECT_TRUE(damage_bar);
        EXPECT_TRUE(wiped);
        ASSERT_EQ(rig.host.tones().size(), 1u);
        EXPECT_EQ(rig.host.tones()[0].hz, 100);
        EXPECT_NEAR(rig.host.tones()[0].seconds, 0.566, 0.001);
    }
}

TEST(RaceLoop, MovingIntoABricksLaneIsAHitOnlyWhileTheBrickCoversTheProbe) {
    const struct {
        float move_at_row_y;
        float hit_at_row_y; // 0: no hit
    } cases[] = {{173, 174}, {174, 174}, {238, 238}, {239, 0}};
    // The key acts before the hit test of the same pass: a move at 174 or 238 is hit right there,
    // one at 173 a step later. The brick covers the probe for row_y from 174 to 238.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move_at_row_y);
        RaceRig rig;
        rig.set_up();
        int brick = -1, beside = -1;
        float hit_at = 0;
        bool car_shown = false;
        rig.drive([&](RaceRig& r) {
            RaceState& race = r.game.race;
            if (race.rows_passed > 1) {
                car_shown = r.px(static_cast<int>(race.car_x) + 31, 300) == 4;
                throw test::Stop{};
            }
            if (brick < 0) {
                // At speed 1 row_y takes each whole value, so the limits can be met exactly.
                race.speed = 1;
                // Looks for a brick with a free lane beside it, so that one key makes the move.
                // Five bricks leave at least five of the ten lanes free, so such a pair exists.
                // The inner loop runs on after a find, and the repeated test of brick keeps the
                // first pair.
                for (int b = 0; b < 10 && brick < 0; ++b)
                    for (int f : {b - 1, b + 1})
                        if (autopilot::has_brick(race, b) && f >= 0 && f < 10 &&
                            !autopilot::has_brick(race, f) && brick < 0) {
                            brick = b;
                            beside = f;
                        }
            }
            // Keeps the position of the row's last poll, which is that of the hit if there is one.
            hit_at = race.row_y;
            if (race.row_y < c.move_at_row_y) return autopilot::toward(race, beside);
            return autopilot::toward(race, brick);
        });
        EXPECT_EQ(rig.game.race.damage, c.hit_at_row_y > 0 ? 1 : 0);
        // Lanes are 64 pixels wide, and the car stays in the lane it moved to, hit or not.
        EXPECT_EQ(rig.game.race.car_x, 64.0f * brick);
        if (c.hit_at_row_y > 0) {
            EXPECT_EQ(hit_at, c.hit_at_row_y);
        } else {
            EXPECT_TRUE(car_shown) << "a car that comes too late rides out the row";
        }
    }
}

// Steers into a free lane, then gives `keys` one a poll; gives the polls from the one that
// reads the first key on, numbered from 1.
std::vector<Poll> throttle(const std::vector<KeyCode>& keys, std::size_t polls) {
    RaceRig rig;
    rig.set_up();
    // Entry 0 is a filler that lets the polls be numbered from 1.
    std::vector<Poll> seen(1);
    rig.drive([&](RaceRig& r) {
        const RaceState& race = r.game.race;
        // Recording waits for a free lane, as a hit would end the row while the keys are still
        // being tried.
        if (seen.size() == 1 && autopilot::has_brick(race, autopilot::lane_of(race)))
            return autopilot::dodge(race);
        seen.push_back({race, speed_bar(r)});
        if (seen.size() > polls) throw test::Stop{};
        // At poll n seen.size() is n + 1, so the poll gets keys[n - 1] and its record shows the
        // effect of the n - 1 keys before it: polls[4] comes after three.
        return seen.size() - 1 <= keys.size() ? keys[seen.size() - 2] : autopilot::dodge(race);
    });
    // A new row would set row_y back and spoil the differences taken between polls.
    EXPECT_EQ(rig.game.race.rows_passed, 1) << "the case is meant to fit in one row";
    return seen;
}

std::vector<KeyCode> repeat(KeyCode key, int n) {
    return std::vector<KeyCode>(n, key);
}

TEST(RaceLoop, ThreeUpsAtTenRaiseTheSpeedToElevenForOnePass) {
    // 21 ups take the speed from 3 to 10, three more to 11; later three downs lower it.
    std::vector<KeyCode> keys = repeat(key_up, 24);
    for (KeyCode k : {key_none, key_none, key_none, key_down, key_down, key_down})
        keys.push_back(k);
    const auto polls = throttle(keys, 31);
    EXPECT_EQ(polls[4].race.speed, 4);
    EXPECT_EQ(polls[4].bar.end, 114);
    EXPECT_EQ(polls[22].race.speed, 10);
    EXPECT_EQ(polls[22].bar.end, 174);
    EXPECT_EQ(polls[25].race.speed, 11);
    EXPECT_EQ(polls[25].bar.end, 184);
    // The row moves once by 11 before the speed is brought back to the limit of 10.
    EXPECT_EQ(polls[26].race.row_y - polls[25].race.row_y, 11);
    // The limit corrects the number but not the bar, which stays at 184 until the speed next
    // changes.
    for (std::size_t i = 26; i <= 30; ++i) {
        EXPECT_EQ(polls[i].race.speed, 10) << i;
        EXPECT_EQ(polls[i].bar.end, 184) << i;
    }
    EXPECT_EQ(polls[27].race.row_y - polls[26].race.row_y, 10);
    // The lowering clears the eleventh step too.
    EXPECT_EQ(polls[31].race.speed, 9);
    EXPECT_EQ(polls[31].bar.end, 164);
    for (std::size_t i = 1; i <= 31; ++i) EXPECT_TRUE(polls[i].bar.clean) << i;
}

TEST(RaceLoop, ThreeDownsAtOneLowerTheSpeedToZeroForOnePass) {
    const auto polls = throttle(repeat(key_down, 9), 14);
    EXPECT_EQ(polls[4].race.speed, 2);
    EXPECT_EQ(polls[4].bar.end, 94);
    EXPECT_EQ(polls[7].race.speed, 1);
    EXPECT_EQ(polls[7].bar.end, 84);
    EXPECT_EQ(polls[10].race.speed, 0);
    EXPECT_EQ(polls[10].bar.end, 74);
    // The pass at speed 0 leaves the row where it is. The speed then returns to 1, again without a
    // redraw, so the bar stays at 74.
    EXPECT_EQ(polls[11].race.row_y, polls[10].race.row_y);
    for (std::size_t i = 11; i <= 14; ++i) {
        EXPECT_EQ(polls[i].race.speed, 1) << i;
        EXPECT_EQ(polls[i].bar.end, 74) << i;
    }
    EXPECT_EQ(polls[12].race.row_y - polls[11].race.row_y, 1);
    for (std::size_t i = 1; i <= 14; ++i) EXPECT_TRUE(polls[i].bar.clean) << i;
}

TEST(RaceLoop, UpAndDownPressesCancelAndOnlyANetThreeStepsTheSpeed) {
    std::vector<KeyCode> keys{key_up, key_up};
    for (KeyCode k : repeat(key_down, 5)) keys.push_back(k);
    const auto polls = throttle(keys, 9);
    // The count as each poll finds it, before its own key. The seventh key takes it from -2 to -3,
    // which lowers the speed and puts the count back to 0.
    const float counts[] = {0, 1, 2, 1, 0, -1, -2, 0, 0};
    for (std::size_t i = 1; i <= 9; ++i) {
        EXPECT_EQ(polls[i].race.throttle_count, counts[i - 1]) << i;
        EXPECT_EQ(polls[i].race.speed, i < 8 ? 3 : 2) << i;
        EXPECT_EQ(polls[i].bar.end, i < 8 ? 104 : 94) << i;
        EXPECT_TRUE(polls[i].bar.clean) << i;
    }
}

TEST(RaceLoop, ArrowsEraseTheCarWithTheirBoxesAndTheEdgeLanesHoldIt) {
    struct Marker {
        int x, y;
        bool erased;
    };
    const struct {
        const char* name;
        std::vector<KeyCode> keys; // the last one is watched
        float car_x;
        std::vector<Marker> markers;
    } cases[] = {
        {"right from lane 5",
         {key_right},
         384,
         {{320, 300, true},
          {384, 365, true},
          {320, 365, true},
          {384, 366, false},
          {385, 365, false}}},
        {"left from lane 5",
         {key_left},
         256,
         {{384, 300, true},
          {384, 364, true},
          {320, 364, true},
          {384, 365, false},
          {385, 300, false}}},
        {"right in lane 9",
         {key_right, key_right, key_right, key_right, key_right},
         576,
         {{639, 300, true},
          {639, 365, true},
          {600, 365, true},
          {600, 366, false},
          {575, 365, false}}},
        {"left in lane 0",
         {key_left, key_left, key_left, key_left, key_left, key_left},
         0,
         {{64, 300, true}, {64, 364, true}, {30, 364, true}, {30, 365, false}, {65, 300, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaceRig rig;
        rig.set_up();
        std::size_t polls = 0;
        bool car_drawn = false;
        rig.drive([&](RaceRig& r) {
            if (polls == c.keys.size()) {
                car_drawn = r.px(static_cast<int>(r.game.race.car_x) + 31, 300) == 4;
                throw test::Stop{};
            }
            // Painted just before the last key, because the moves before it erase boxes too.
            if (polls == c.keys.size() - 1)
                for (const auto& mark : c.markers) r.m.plot(mark.x, mark.y, 15);
            return c.keys[polls++];
        });
        // Four rights reach lane 9 and five lefts reach lane 0. One more key there erases its box
        // all the same, so the car has to be drawn again in the lane it kept.
        EXPECT_EQ(rig.game.race.car_x, c.car_x);
        EXPECT_TRUE(car_drawn);
        for (const auto& mark : c.markers)
            EXPECT_EQ(rig.px(mark.x, mark.y), mark.erased ? 2 : 15) << mark.x << "," << mark.y;
    }
}

TEST(RaceLoop, IsWonWhenTheHundredthRowWouldBeginAndTheFinishBarGrowsARowAtATime) {
    RaceRig rig;
    rig.set_up();
    std::vector<int> finish_end; // the FINISH bar's last column at each row's first poll
    const auto outcome = rig.drive([&](RaceRig& r) {
        const RaceState& race = r.game.race;
        // Holds only at the first poll of a row, since the push brings the size up to rows_passed.
        if (race.rows_passed > static_cast<float>(finish_end.size())) {
            int end = 265;
            while (r.px(end + 1, 23) == 2) ++end;
            finish_end.push_back(end);
        }
        return autopilot::dodge(race);
    });
    ASSERT_EQ(outcome, RaceOutcome::won);
    // The count reaches 100 but that row is never polled, so there are only 99 bar ends and column
    // 366 stays empty.
    EXPECT_EQ(rig.game.race.rows_passed, 100);
    EXPECT_EQ(rig.game.race.damage, 0);
    ASSERT_EQ(finish_end.size(), 99u);
    for (int row = 1; row <= 99; ++row) EXPECT_EQ(finish_end[row - 1], 266 + row) << row;
    EXPECT_EQ(rig.px(366, 23), 8);
    EXPECT_EQ(rig.host.frame(), 99 * 116); // 99 rows of 116 polls at speed 3
}

TEST(RaceLoop, IsLostOnTheFifthHitEvenWhenItEndsTheNinetyNinthRow) {
    // Hits from row 95 on put the fifth one in row 99, whose end would otherwise bring the count
    // to 100 and win the race. The loss must be decided first.
    for (const float first_hit_row : {1.0f, 95.0f}) {
        SCOPED_TRACE(first_hit_row);
        RaceRig rig;
        rig.set_up();
        const auto outcome = rig.drive([&](RaceRig& r) {
            const RaceState& race = r.game.race;
            return race.rows_passed < first_hit_row ? autopilot::dodge(race)
                                                    : autopilot::seek(race);
        });
        ASSERT_EQ(outcome, RaceOutcome::lost);
        EXPECT_EQ(rig.game.race.damage, 5);
        // The last hit does not move the count on: it stays at 5 in the first case and at 99 in
        // the second.
        EXPECT_EQ(rig.game.race.rows_passed, first_hit_row + 4);
        EXPECT_EQ(rig.host.tones().size(), 5u);
        // Five hits fill the gauge from 555 to 605, right up to its frame at 606.
        for (int x = 555; x <= 605; ++x) EXPECT_EQ(rig.px(x, 23), 4) << x;
        EXPECT_EQ(rig.px(606, 23), 14);
    }
}

TEST(RaceLoop, EveryRowSeedsTheGeneratorFromTheClockForItsFiveLanes) {
    RaceRig rig;
    rig.set_up();
    // The clock and the generator as each row's start finds them, and the lanes it picks.
    struct Row {
        float clock;
        Random before;
        RaceState race;
    };
    std::vector<Row> rows;
    float reading = rig.m.clock_seconds();
    Random before = rig.m.random();
    rig.drive([&](RaceRig& r) {
        const RaceState& race = r.game.race;
        if (race.rows_passed > static_cast<float>(rows.size()))
            rows.push_back({reading, before, race});
        if (rows.size() == 3) throw test::Stop{};
        // Both are renewed after the check for a new row, so when one appears they still hold what
        // the loop found as it began that row.
        reading = r.m.clock_seconds();
        before = r.m.random();
        return autopilot::dodge(race);
    });
    for (auto& row : rows) {
        // Seeding keeps the low byte of the old state, so the copy has to come from just before
        // the row; a fresh generator would give other lanes.
        row.before.seed(row.clock);
        // The lanes must match in the order they were drawn. A draw is below 1, so the result is 0
        // to 9, and two bricks may share a lane.
        for (float col : row.race.brick_col)
            EXPECT_EQ(col, std::floor(10 * row.before.unit())) << row.clock;
    }
}

TEST(RaceLoop, EscEndsTheRaceInThePassThatReadsIt) {
    RaceRig rig;
    rig.set_up();
    const auto outcome = rig.drive(
        [](RaceRig& r) { return r.host.frame() == 5 ? key_esc : autopilot::dodge(r.game.race); });
    EXPECT_EQ(outcome, RaceOutcome::abandoned);
    EXPECT_EQ(rig.host.frame(), 5);
    // Five steps of 3 make 15, so the row has not moved again after the Esc.
    EXPECT_EQ(rig.game.race.row_y, 15);
    EXPECT_EQ(rig.palette()[6], test::brick_face);
}

} // namespace
} // namespace rr
