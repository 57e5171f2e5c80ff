// What the board decides without a network or a database: the verdict on every corpus race,
// on races whose clocks lie and on a version it cannot judge; names; the upload limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "board/judge.hpp"
#include "board/names.hpp"
#include "board/query.hpp"
#include "board/rate_limit.hpp"
#include "board/sha256.hpp"
#include "clock_replays.hpp"
#include "replays/replay_file.hpp"

namespace {

using rr::board::judge;
using rr::board::Verdict;

const std::filesystem::path corpus = ROADRUMBLER_REPLAYS;

std::vector<std::uint8_t> read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// expected.txt: each corpus file and what the verifier prints for it.
std::map<std::string, std::string> expected() {
    std::map<std::string, std::string> lines;
    std::ifstream in(corpus / "expected.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

std::string verdict_text(const Verdict& v) {
    std::ostringstream out;
    out << rr::outcome_name(v.outcome);
    if (v.outcome == rr::ReplayOutcome::won)
        out << " " << v.time / 6000 << ":" << (v.time / 100 % 60 < 10 ? "0" : "")
            << v.time / 100 % 60 << "." << (v.time % 100 < 10 ? "0" : "") << v.time % 100;
    out << ", speed " << v.speed << ", hits " << v.hits;
    return out.str();
}

TEST(BoardJudge, VerifiesEveryCorpusRaceWithTheRerunsNumbers) {
    const auto lines = expected();
    ASSERT_GE(lines.size(), 10u);
    for (const auto& [file, line] : lines) {
        const Verdict v = judge(read(corpus / file));
        EXPECT_TRUE(v.verified) << file << ": " << v.reason;
        // The verifier's line is the outcome, then ", state HASH".
        EXPECT_EQ(verdict_text(v), line.substr(0, line.rfind(", state"))) << file;
    }
}

TEST(BoardJudge, RefusesWithTheReason) {
    rr::Replay tampered = rr::decode_replay(read(corpus / "won-in-a-minute.replay"));
    tampered.hundredths -= 100;
    rr::Replay claims_a_win = rr::decode_replay(read(corpus / "lost-seeking-the-bricks.replay"));
    claims_a_win.outcome = rr::ReplayOutcome::won;
    rr::Replay other_version = rr::decode_replay(read(corpus / "won-in-a-minute.replay"));
    other_version.game_version = "1.9";
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"a tampered time", rr::encode_replay(tampered), "does not reproduce"},
        {"a loss claimed as a win", rr::encode_replay(claims_a_win), "does not reproduce"},
        {"another game version", rr::encode_replay(other_version), "knows the rules of"},
        {"a slowed steady clock", rr::encode_replay(rr::board_test::clock_replay(0.5, false)),
         "steady clock runs ahead of its frames"},
        {"a time of day standing still", rr::encode_replay(rr::board_test::clock_replay(1, true)),
         "time of day does not advance"},
        {"random bytes", {1, 2, 3, 4, 5, 6, 7, 8}, "not a replay"},
    };
    for (const auto& c : cases) {
        const Verdict v = judge(c.bytes);
        EXPECT_FALSE(v.verified) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
}

TEST(BoardJudge, HonestClocksPassAtTheEdgeOfTheTolerance) {
    for (const double rate : {1.0, 0.995, 1.004}) {
        const Verdict v = judge(rr::encode_replay(rr::board_test::clock_replay(rate, false)));
        EXPECT_TRUE(v.verified) << rate << ": " << v.reason;
    }
}

// A race won in Chromium by the browser test's pilot, on the page's real clocks: the frames
// paced by the browser, the time of day the system's.
TEST(BoardJudge, VerifiesARaceWonOnARealHostsClocks) {
    const Verdict v =
        judge(read(std::filesystem::path(ROADRUMBLER_BOARD_TESTS) / "won-in-the-browser.replay"));
    EXPECT_TRUE(v.verified) << v.reason;
    EXPECT_EQ(v.time, 5800);
}

TEST(BoardNames, Table) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"Ann", true},
        {"O'Neil-Smith_Jr. 2", true},
        {"a", true},
        {"abcdefghijklmnopqrst", true},
        {"abcdefghijklmnopqrstu", false},
        {"", false},
        {" Ann", false},
        {"Ann ", false},
        {"<b>Ann</b>", false},
        {"Ann'; DROP TABLE races;--", false},
        {"Ann\tB", false},
        {"Ann\nB", false},
        {"\x7f", false},
        {"Zo\xc3\xab", false}, // letters are ASCII ones
        {"\xff\xfe", false},
        {"a\"b", false},
        {"a&b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rr::board::valid_name(c.name), c.valid) << c.name;
    EXPECT_FALSE(rr::board::valid_name(std::string_view("a\0b", 3)));
}

TEST(BoardQuery, FormDecodedValues) {
    using rr::board::query_value;
    const struct {
        const char* target;
        std::optional<std::string> name;
    } cases[] = {
        {"/api/races?name=Ann", "Ann"},
        {"/api/races?name=Ann+Lee", "Ann Lee"},
        {"/api/races?name=Ann%20Lee", "Ann Lee"},
        {"/api/races?name=A%2BB", "A+B"},
        {"/api/races?x=1&name=O%27Neil&name=Bob", "O'Neil"},
        {"/api/races?name=%FF%fe", "\xff\xfe"},
        {"/api/races?name=50%", "50%"},
        {"/api/races?name=%4", "%4"},
        {"/api/races?name=", ""},
        {"/api/races?name", ""},
        {"/api/races?names=Ann", std::nullopt},
        {"/api/races", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(query_value(c.target, "name"), c.name) << c.target;
}

TEST(BoardRateLimit, ThirtyAMinuteFromOneAddress) {
    using namespace std::chrono_literals;
    rr::board::RateLimit limit(30);
    const auto t0 = rr::board::RateLimit::Clock::time_point{} + 1000s;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(limit.admit("10.0.0.1", t0 + i * 1s), 0) << i;
    // The 31st within the minute waits until the first has left it.
    EXPECT_EQ(limit.admit("10.0.0.1", t0 + 30s), 30);
    EXPECT_EQ(limit.admit("10.0.0.1", t0 + 59500ms), 1);
    EXPECT_EQ(limit.admit("10.0.0.2", t0 + 30s), 0); // another address counts apart
    EXPECT_EQ(limit.admit("10.0.0.1", t0 + 60s), 0); // the first upload has left the minute
    EXPECT_NE(limit.admit("10.0.0.1", t0 + 60s), 0);
    rr::board::RateLimit none(0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(none.admit("10.0.0.1", t0), 0);
}

TEST(BoardIds, Sha256OfTheBytes) {
    const std::string abc = "abc";
    const auto id =
        rr::board::sha256_hex({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()});
    EXPECT_EQ(id, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(rr::board::is_race_id(id));
    EXPECT_FALSE(rr::board::is_race_id(id.substr(1)));
    EXPECT_FALSE(
        rr::board::is_race_id("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
    EXPECT_FALSE(rr::board::is_race_id("../" + id.substr(3)));
}

} // namespace
