#include <gtest/gtest.h>

#include <vector>

#include "race_support.hpp"

namespace rr {
namespace {

using test::after_first_pass;
using test::expect_race_start;
using test::Rig;

enum class Plan { win, lose, esc };

// Plays from the title screen: Enter at the menu, a first race played by `plan`, any key
// on the outcome screen, then a second race, stopped at its first pass.
struct Player {
    explicit Player(Plan p) : plan(p) {
        rig.host.set_frame_limit(30000);
        // The callback holds this, so the Player must not move while the rig runs.
        rig.host.on_frame([this](std::int64_t) { frame(); });
        result = rig.run(Next::title);
    }

    void frame() {
        const RaceState& race = rig.game.race;
        const bool racing = test::on_race_screen(rig);
        // Row 1 with row_y at 3 is the state after a single step at speed 3, which marks the first
        // pass.
        if (racing && !in_race && race.rows_passed == 1 && race.row_y == 3) {
            in_race = true;
            first_passes.push_back(race);
            // The race read its start time before this frame went by, so the reading kept from the
            // frame before is the one to compare.
            clock_at_start.push_back(reading);
            if (first_passes.size() == 2) throw test::Stop{};
            if (plan == Plan::esc) {
                // Both keys go in together: the race must take the Esc and leave the Enter in the
                // buffer for the menu.
                rig.m.keys().push(key_esc);
                rig.m.keys().push(key_enter); // left for the menu
            }
        } else if (racing && in_race) {
            const KeyCode key = plan == Plan::win ? autopilot::dodge(race) : autopilot::seek(race);
            // While a key is unread the car has yet to act on it, and a second key would be chosen
            // from a lane it is about to leave.
            if (!key.empty() && rig.m.keys().size() == 0) rig.m.keys().push(key);
        } else if (!racing && in_race) {
            in_race = false;
            after_race = rig.palette();
            text_colour_after_race = rig.m.text().colour();
            // An outcome screen still has the row count of the finished race, while on the title
            // it is 0.
            outcome_screen = race.rows_passed != 0;
        }
        // Requiring one recorded race leaves out the title shown when the program starts.
        if (!racing && race.rows_passed == 0 && first_passes.size() == 1 && !title_seen) {
            title_seen = true;
            on_title = rig.palette();
        }
        // Enter for the menu, any key for an outcome screen; after Esc the Enter is typed.
        const bool typed_ahead = plan == Plan::esc && !first_passes.empty();
        if (!racing && !typed_ahead && rig.m.keys().size() == 0) rig.m.keys().push(key_enter);
        reading = rig.m.clock_seconds();
    }

    Rig rig;
    Plan plan;
    std::optional<Next> result;
    bool in_race = false, title_seen = false, outcome_screen = false;
    float reading = 0; // the clock as the frame before read it
    std::vector<RaceState> first_passes;
    std::vector<float> clock_at_start;
    Palette after_race{}, on_title{};
    std::uint8_t text_colour_after_race = 0;
};

TEST(RaceFlow, EveryRaceStartsAfreshAfterAWinALossOrAnEsc) {
    for (const Plan plan : {Plan::win, Plan::lose, Plan::esc}) {
        SCOPED_TRACE(static_cast<int>(plan));
        Player player(plan);
        ASSERT_EQ(player.first_passes.size(), 2u);
        for (int i = 0; i < 2; ++i)
            expect_race_start(player.first_passes[i], player.clock_at_start[i], after_first_pass);
    }
}

TEST(RaceFlow, AWinShowsItsScreenInTheRaceColoursAndKeepsThemOnTheTitle) {
    Player player(Plan::win);
    EXPECT_TRUE(player.outcome_screen);
    EXPECT_EQ(player.text_colour_after_race, 6);
    // Colour 6 is an entry the race redefines, so the text has the brick colour only while the
    // race palette is kept.
    EXPECT_EQ(player.after_race[6], test::brick_face);
    for (const Palette* palette : {&player.after_race, &player.on_title}) {
        EXPECT_EQ((*palette)[5], test::light_bevel);
        EXPECT_EQ((*palette)[6], test::brick_face);
        EXPECT_EQ((*palette)[13], test::dark_bevel);
        EXPECT_EQ((*palette)[0], default_palette()[0]);
    }
}

TEST(RaceFlow, ALossShowsTheDarkRedScreenAndTheTitleHasTheDefaultPalette) {
    Player player(Plan::lose);
    EXPECT_TRUE(player.outcome_screen);
    // The loss changes entry 0 itself, which a win leaves at its default; the title has to undo
    // that along with the race colours.
    EXPECT_EQ(player.after_race[0], (Rgb6{30, 0, 0}));
    EXPECT_EQ(player.on_title, default_palette());
}

TEST(RaceFlow, EscGoesStraightToTheTitleWithTheRaceColoursAndLeavesLaterKeys) {
    Player player(Plan::esc);
    // With no outcome screen in between, the first frame off the race screen is already the title.
    EXPECT_FALSE(player.outcome_screen);
    EXPECT_EQ(player.on_title[5], test::light_bevel);
    EXPECT_EQ(player.on_title[6], test::brick_face);
    EXPECT_EQ(player.on_title[13], test::dark_bevel);
    // The Enter typed after the Esc started the second race.
    EXPECT_EQ(player.first_passes.size(), 2u);
}

} // namespace
} // namespace rr
