#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/options.hpp"

namespace rr {
namespace {

using Args = std::vector<std::string>;

// The first line of a text.
std::string first_line(const std::string& text) {
    // A text without a line break comes back whole, because find then gives npos and substr stops
    // at the end.
    return text.substr(0, text.find('\n'));
}

TEST(Options, EachOptionSetsWhatItNamesAndNothingElse) {
    using Given = std::vector<std::pair<std::string_view, std::string>>;
    const struct {
        Args args;
        Given given; // each setting given, and its value as the settings file writes it
    } cases[] = {
        {{}, {}},
        {{"--fullscreen"}, {{"fullscreen", "true"}}},
        {{"--window"}, {{"fullscreen", "false"}}},
        {{"--scale", "3"}, {{"scale", "3"}}},
        {{"--scale=12"}, {{"scale", "12"}}},
        {{"--scale", "0"}, {{"scale", "0"}}},
        {{"--integer-scale"}, {{"integer-scale", "true"}}},
        {{"--volume", "0"}, {{"volume", "0"}}},
        {{"--volume", "100"}, {{"volume", "100"}}},
        {{"--volume", "010"}, {{"volume", "10"}}}, // decimal, not octal
        {{"--mute"}, {{"mute", "true"}}},
        {{"--no-autopause"}, {{"autopause", "false"}}},
        {{"--window", "--scale", "2", "--volume=40", "--mute", "--integer-scale", "--no-autopause"},
         {{"fullscreen", "false"},
          {"scale", "2"},
          {"integer-scale", "true"},
          {"volume", "40"},
          {"mute", "true"},
          {"autopause", "false"}}},
    };
    for (const auto& c : cases) {
        const std::string what = ::testing::PrintToString(c.args);
        const CommandLine line = parse_command_line(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::play) << what << ": " << line.err;
        Given given;
        for (const std::string_view key : line.given)
            given.emplace_back(key, value_text(*find_setting(key), line.settings));
        EXPECT_EQ(given, c.given) << what;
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
              "--window", "--scale N", "(0..12)", "--integer-scale", "--volume N", "(0..100)",
              "--mute", "--no-autopause", "roadrumbler.ini"})
            EXPECT_NE(line.out.find(option), std::string::npos) << help << " lists " << option;
    }
}

TEST(Options, RecordsPrintsTheTableInsteadOfPlaying) {
    const CommandLine line = parse_command_line({"--records"});
    EXPECT_EQ(line.action, CommandLine::Action::records);
    EXPECT_EQ(line.status, 0);
    // Joining the two texts checks in one step that both are empty.
    EXPECT_EQ(line.out + line.err, "");
    // The option takes no value, so the word after it is a stray argument and the whole line is
    // refused.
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
        // "--" ends the options: a file's name may start with a dash.
        {{"--verify", "--", "-dash.replay"}, CommandLine::Action::verify, "-dash.replay"},
        {{"--mute", "--replay", "--", "--records"}, CommandLine::Action::replay, "--records"},
        {{"--verify=-dash.replay"}, CommandLine::Action::verify, "-dash.replay"},
        {{"--verify", "./-dash.replay", "--"}, CommandLine::Action::verify, "./-dash.replay"},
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
        {{"--scale", "13"}, "roadrumbler: --scale: '13' is out of range 0..12"},
        {{"--scale", "2.5"}, "roadrumbler: --scale: '2.5' is not a whole number"},
        {{"--scale"}, "roadrumbler: --scale: 1 required N missing"},
        {{"--volume", "101"}, "roadrumbler: --volume: '101' is out of range 0..100"},
        {{"--volume", "-1"}, "roadrumbler: --volume: '-1' is not a whole number"},
        {{"--volume", "0x10"}, "roadrumbler: --volume: '0x10' is not a whole number"},
        {{"--volume", "99999999999"}, "roadrumbler: --volume: '99999999999' is not a whole number"},
        {{"--volume="}, "roadrumbler: --volume: 1 required N missing"},
        {{"--volume", "3", "--volume", "4"},
         "roadrumbler: --volume: At Most 1 required but received 2"},
        {{"--mute=no"}, "roadrumbler: mute was given a disallowed flag override"},
        {{"--fullscreen", "--window"}, "roadrumbler: --fullscreen and --window: choose one"},
        {{"--", "race.replay"}, "roadrumbler: after --, only the FILE of --replay or --verify"},
        {{"--verify", "--", "a", "b"},
         "roadrumbler: after --, only the FILE of --replay or --verify"},
        {{"--verify", "--"}, "roadrumbler: --verify: 1 required FILE missing"},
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
