#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>

#include "machine/illegal.hpp"
#include "race_support.hpp"
#include "screens/flow.hpp"

namespace rr {
namespace {

using test::Rig;

// A million keys: about 3 s in an optimised build, 11 s under the sanitizers.
constexpr long soak_keys = 1000000;

// Random keys, weighted toward the ones the game reads: the arrows, Enter and Esc, then
// letters and digits, the other extended keys (Home, End, Page Up/Down, Insert, Delete,
// F1..F10) and control characters.
class Keyboard {
  public:
    KeyCode any() { return pick(weights_with_esc_); }
    KeyCode any_but_esc() { return pick(weights_without_esc_); }
    KeyCode any_but_esc_or_steering() {
        KeyCode key = any_but_esc();
        while (key == key_left || key == key_right) key = any_but_esc();
        return key;
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(gen_); }

  private:
    enum Kind { arrow, enter, esc, printable, extended, control };

    KeyCode pick(std::discrete_distribution<int>& kinds) {
        switch (kinds(gen_)) {
        case arrow:
            return arrows[uniform(4)];
        case enter:
            return key_enter;
        case esc:
            return key_esc;
        case printable:
            return KeyCode::ascii(static_cast<char>(' ' + uniform(95)));
        case extended:
            return KeyCode::extended(others[uniform(sizeof others - 1)]);
        default:
            return KeyCode::ascii(static_cast<char>(1 + uniform(26)));
        }
    }
    int uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

    static constexpr KeyCode arrows[] = {key_up, key_down, key_left, key_right};
    static constexpr char others[] = "GOIQRS;<=>?@ABCD";
    std::mt19937 gen_{20261222};
    std::discrete_distribution<int> weights_with_esc_{56, 14, 10, 10, 6, 4};
    std::discrete_distribution<int> weights_without_esc_{56, 14, 0, 10, 6, 4};
};

// Who types during a race. The wanderer's random steering soon hits five bricks; the
// dodger steers clear of every row and wins; the quitter's Esc ends the race early.
enum class Pilot { wanderer, dodger, quitter };

// What a finished race may hold, whatever keys it was given. The speed is checked as the
// next pass would clamp it: a throttle step after the clamps can leave it one beyond them.
void expect_race_in_range(const RaceState& race, Next after) {
    const auto whole = [](float v) { return v == std::floor(v); };
    EXPECT_TRUE(whole(race.car_x) && std::fmod(race.car_x, 64) == 0) << race.car_x;
    EXPECT_GE(race.car_x, 0);
    EXPECT_LE(race.car_x, 576);
    EXPECT_EQ(race.min_speed, 1);
    EXPECT_EQ(race.max_speed, 10);
    EXPECT_TRUE(whole(race.speed)) << race.speed;
    EXPECT_GE(race.speed, race.min_speed - 1);
    EXPECT_LE(race.speed, race.max_speed + 1);
    EXPECT_TRUE(whole(race.throttle_count) && std::abs(race.throttle_count) <= 3)
        << race.throttle_count;
    EXPECT_TRUE(whole(race.damage) && race.damage >= 0 && race.damage <= 5) << race.damage;
    EXPECT_TRUE(whole(race.rows_passed) && race.rows_passed >= 1 && race.rows_passed <= 100)
        << race.rows_passed;
    for (const float col : race.brick_col) EXPECT_TRUE(whole(col) && col >= 0 && col <= 9) << col;
    // The outcome agrees with the numbers.
    EXPECT_EQ(after == Next::win, race.rows_passed == 100);
    EXPECT_EQ(after == Next::lose, race.damage == 5);
}

// Sends random keys, one a frame, through every screen in virtual time; EXIT starts the
// game afresh. Every screen runs through the machine's checks, so an out-of-range value
// anywhere surfaces as IllegalFunctionCall.
TEST(Soak, AMillionRandomKeysAcrossEveryScreen) {
    Rig rig;
    Keyboard keyboard;
    Next screen = Next::title;
    Pilot pilot = Pilot::wanderer;
    long sent = 0;
    rig.host.on_frame([&](std::int64_t) {
        if (sent == soak_keys) throw test::Stop{};
        KeyCode key;
        if (screen != Next::race || pilot == Pilot::quitter) {
            key = keyboard.any();
        } else if (pilot == Pilot::wanderer) {
            key = keyboard.any_but_esc();
        } else {
            // The dodger waits for each key to be read, so it steers by the current row.
            if (rig.m.keys().size() > 0) return;
            key = autopilot::dodge(rig.game.race);
            if (key.empty()) key = keyboard.any_but_esc_or_steering();
        }
        rig.m.keys().push(key); // dropped when the buffer is full, as typing would be
        ++sent;
    });

    std::map<Next, long> runs;
    try {
        rig.m.set_screen_mode();
        for (;;) {
            if (screen == Next::race)
                pilot = keyboard.chance(0.4)   ? Pilot::dodger
                        : keyboard.chance(0.5) ? Pilot::wanderer
                                               : Pilot::quitter;
            const Next after = rr::run(screen, rig.game);
            ++runs[screen];
            if (screen == Next::race) expect_race_in_range(rig.game.race, after);
            if (testing::Test::HasFailure()) break;
            screen = after;
            if (screen == Next::exit) {
                ++runs[Next::exit];
                rig.m.set_screen_mode();
                screen = Next::title;
            }
        }
    } catch (const test::Stop&) {
    } catch (const IllegalFunctionCall&) {
        ADD_FAILURE() << "IllegalFunctionCall after " << sent << " keys, on screen "
                      << static_cast<int>(screen);
    }
    EXPECT_EQ(sent, soak_keys);
    for (const Next s : {Next::title, Next::race, Next::win, Next::lose, Next::instructions,
                         Next::about, Next::exit})
        EXPECT_GT(runs[s], 0) << "screen " << static_cast<int>(s) << " never ran";
}

} // namespace
} // namespace rr
