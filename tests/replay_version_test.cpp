// What a replay's game version means: a race of a version whose rules are this build's is
// judged, and the line says which version made it; any other is refused in one line.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/replay_commands.hpp"
#include "records_support.hpp"
#include "replays/replay_check.hpp"

namespace rr {
namespace {

TEST(ReplayVersion, OnlyAVersionOfTheseRulesIsJudged) {
    EXPECT_EQ(same_rules_versions[0], GAME_VERSION) << "the build's own version comes first";
    constexpr std::array<std::string_view, 3> later{"2.0", "2.1", "2.10"};
    const struct {
        const char* version;
        const char* trouble; // "": judged
    } cases[] = {
        {"2.0", ""},
        {"2.1", ""},
        {"2.10", ""},
        {"1.9", "a race of version 1.9: this game knows the rules of "
                "2.0, 2.1 and 2.10 only"},
        {"3.0", "a race of version 3.0: this game knows the rules of "
                "2.0, 2.1 and 2.10 only"},
        {"2 0", "damaged replay: its game version is no version"},
        {"2.0 ", "damaged replay: its game version is no version"},
        {"2.0\n", "damaged replay: its game version is no version"},
        {"02.0", "damaged replay: its game version is no version"},
        {"2.", "damaged replay: its game version is no version"},
        {".0", "damaged replay: its game version is no version"},
        {"2,0", "damaged replay: its game version is no version"},
        {"", "damaged replay: its game version is no version"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(version_trouble(c.version, later).value_or(""), c.trouble) << c.version;
    EXPECT_EQ(version_trouble("2.1").value_or(""),
              "a race of version 2.1: this game knows the rules of 2.0 only");
}

// A race the corpus holds, its version's three bytes changed in the file: only this build's
// verifies; the others are refused with status 2 and one line.
TEST(ReplayVersion, VerifyRefusesAVersionItCannotJudgeInOneLine) {
    test::ScratchFolder scratch;
    const std::string kept =
        test::file_text(std::string(SOURCE_DIR) + "/tests/replays/won-in-a-minute.replay");
    ASSERT_EQ(kept.substr(5, 4), "\x03"
                                 "2.0");
    const struct {
        const char* version;
        int status;
        const char* said; // the start of the line
    } cases[] = {
        {"2.0", 0, "won "},
        {"1.9", 2, "roadrumbler: "},
        {"2 0", 2, "roadrumbler: "},
    };
    for (const auto& c : cases) {
        std::string bytes = kept;
        bytes.replace(6, 3, c.version);
        const auto file = scratch.path / "race.replay";
        test::write_file(file, bytes);
        std::ostringstream out, err;
        EXPECT_EQ(verify_replay_file(file, out, err), c.status) << c.version;
        const std::string line = out.str() + err.str();
        EXPECT_TRUE(line.starts_with(c.said)) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        if (c.status == 2) {
            EXPECT_EQ(err.str(),
                      "roadrumbler: " + file.string() + ": " + *version_trouble(c.version) + "\n");
        }
    }
}

TEST(ReplayVersion, TheLineSaysWhichVersionMadeARaceOfAnother) {
    Replay replay;
    replay.outcome = ReplayOutcome::lost;
    replay.speed = 3;
    replay.hits = 5;
    ReplayCheck check;
    check.reproduces = true;
    replay.game_version = same_rules_versions[0];
    EXPECT_EQ(check_line(replay, check), "lost, speed 3, hits 5");
    replay.game_version = "2.1";
    EXPECT_EQ(check_line(replay, check), "lost, speed 3, hits 5 (a race of version 2.1)");
}

} // namespace
} // namespace rr
