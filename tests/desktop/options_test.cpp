#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/options.hpp"

namespace rr {
namespace {

using Args = std::vector<std::string>;

// The first line of a text.
std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(Options, EachOptionSetsWhatItNamesAndNothingElse) {
    struct Case {
        Args args;
        std::optional<bool> fullscreen;
        std::optional<int> scale;
        std::optional<int> volume;
        std::optional<bool> mute;
        bool integer_scale;
        bool autopause;
    };
    const Case cases[] = {
        {{}, {}, {}, {}, {}, false, true},
        {{"--fullscreen"}, true, {}, {}, {}, false, true},
        {{"--window"}, false, {}, {}, {}, false, true},
        {{"--scale", "3"}, {}, 3, {}, {}, false, true},
        {{"--scale=12"}, {}, 12, {}, {}, false, true},
        {{"--scale", "1"}, {}, 1, {}, {}, false, true},
        {{"--integer-scale"}, {}, {}, {}, {}, true, true},
        {{"--volume", "0"}, {}, {}, 0, {}, false, true},
        {{"--volume", "100"}, {}, {}, 100, {}, false, true},
        {{"--volume", "010"}, {}, {}, 10, {}, false, true}, // decimal, not octal
        {{"--mute"}, {}, {}, {}, true, false, true},
        {{"--no-autopause"}, {}, {}, {}, {}, false, false},
        {{"--window", "--scale", "2", "--volume=40", "--mute", "--integer-scale", "--no-autopause"},
         false,
         2,
         40,
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        const std::string what = ::testing::PrintToString(c.args);
        const CommandLine line = parse_command_line(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::play) << what << ": " << line.err;
        EXPECT_EQ(line.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(line.scale, c.scale) << what;
        EXPECT_EQ(line.volume, c.volume) << what;
        EXPECT_EQ(line.mute, c.mute) << what;
        EXPECT_EQ(line.integer_scale, c.integer_scale) << what;
        EXPECT_EQ(line.autopause, c.autopause) << what;
    }
}

TEST(Options, HelpAndVersionPrintOnStandardOutputAndSucceed) {
    const CommandLine version = parse_command_line({"--version"});
    EXPECT_EQ(version.action, CommandLine::Action::leave);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "roadrumbler 2.0\n");
    EXPECT_EQ(version.err, "");

    for (const char* help : {"--help", "-h"}) {
        const CommandLine line = parse_command_line({help});
        EXPECT_EQ(line.action, CommandLine::Action::leave) << help;
        EXPECT_EQ(line.status, 0) << help;
        EXPECT_EQ(line.err, "") << help;
        for (const char* option :
             {"--help", "--version", "--records", "--replay FILE", "--verify FILE", "--fullscreen",
              "--window", "--scale N", "--integer-scale", "--volume N", "--mute", "--no-autopause",
              "roadrumbler.ini"})
            EXPECT_NE(line.out.find(option), std::string::npos) << help << " lists " << option;
    }
}

TEST(Options, RecordsPrintsTheTableInsteadOfPlaying) {
    const CommandLine line = parse_command_line({"--records"});
    EXPECT_EQ(line.action, CommandLine::Action::records);
    EXPECT_EQ(line.status, 0);
    EXPECT_EQ(line.out + line.err, "");
    EXPECT_EQ(parse_command_line({"--records", "now"}).status, 2);
}

TEST(Options, ReplayAndVerifyNameTheirFileAndGoAloneOrWithOneAnother) {
    struct Case {
        Args args;
        CommandLine::Action action;
        const char* file;
    };
    const Case cases[] = {
        {{"--replay", "race.replay"}, CommandLine::Action::replay, "race.replay"},
        {{"--verify=race.replay"}, CommandLine::Action::verify, "race.replay"},
        {{"--verify", ""}, CommandLine::Action::verify, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse_command_line(c.args);
        EXPECT_EQ(line.action, c.action) << c.args[0];
        EXPECT_EQ(line.replay, c.file) << c.args[0];
    }
    for (const Args& args : {Args{"--replay"}, Args{"--verify", "a", "--replay", "b"},
                             Args{"--records", "--verify", "a"}})
        EXPECT_EQ(parse_command_line(args).status, 2) << args[0];
}

TEST(Options, AnythingElseIsRefusedWithOneClearLineThenTheUsage) {
    struct Case {
        Args args;
        const char* line;
    };
    const Case cases[] = {
        {{"--bogus"}, "roadrumbler: The following argument was not expected: --bogus"},
        {{"race"}, "roadrumbler: The following argument was not expected: race"},
        {{"--vol", "3"}, "roadrumbler: The following arguments were not expected: 3 --vol"},
        {{"--scale", "0"}, "roadrumbler: --scale: '0' is not a whole number from 1 to 12"},
        {{"--scale", "13"}, "roadrumbler: --scale: '13' is not a whole number from 1 to 12"},
        {{"--scale", "2.5"}, "roadrumbler: --scale: '2.5' is not a whole number from 1 to 12"},
        {{"--scale"}, "roadrumbler: --scale: 1 required N missing"},
        {{"--volume", "101"}, "roadrumbler: --volume: '101' is not a whole number from 0 to 100"},
        {{"--volume", "-1"}, "roadrumbler: --volume: '-1' is not a whole number from 0 to 100"},
        {{"--volume", "0x10"}, "roadrumbler: --volume: '0x10' is not a whole number from 0 to 100"},
        {{"--volume", "99999999999"},
         "roadrumbler: --volume: '99999999999' is not a whole number from 0 to 100"},
        {{"--volume="}, "roadrumbler: --volume: 1 required N missing"},
        {{"--volume", "3", "--volume", "4"},
         "roadrumbler: --volume: At Most 1 required but received 2"},
        {{"--mute=no"}, "roadrumbler: mute was given a disallowed flag override"},
        {{"--fullscreen", "--window"}, "roadrumbler: --fullscreen and --window: choose one"},
    };
    const std::string usage = parse_command_line({"--help"}).out;
    for (const Case& c : cases) {
        const std::string what = ::testing::PrintToString(c.args);
        const CommandLine line = parse_command_line(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::leave) << what;
        EXPECT_EQ(line.status, 2) << what;
        EXPECT_EQ(line.out, "") << what;
        EXPECT_EQ(first_line(line.err), c.line) << what;
        EXPECT_TRUE(line.err.ends_with("\n\n" + usage)) << what;
    }
}

} // namespace
} // namespace rr
