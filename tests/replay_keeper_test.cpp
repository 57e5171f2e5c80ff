#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "desktop/print_records.hpp"
#include "desktop/records_file.hpp"
#include "desktop/replay_commands.hpp"
#include "desktop/replay_files.hpp"
#include "desktop/replay_keeper.hpp"
#include "headless_game.hpp"
#include "recorded_game.hpp"
#include "records_support.hpp"
#include "replays/replay_file.hpp"

namespace rr {
namespace {

using test::ScratchFolder;

KeyCode fast_dodge(RecordedGame& g) {
    if (g.game.race.speed < 10 && g.m.keys().size() == 0) return key_up;
    return autopilot::dodge(g.game.race);
}

// The desktop's data home in a scratch folder, for as long as it lives.
struct DataHome {
    ScratchFolder scratch;
    DataHome() { ::setenv("XDG_DATA_HOME", scratch.path.c_str(), 1); }
    ~DataHome() { ::unsetenv("XDG_DATA_HOME"); }
    std::filesystem::path folder() const { return scratch.path / "roadrumbler" / "replays"; }
};

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string verified(const std::filesystem::path& file, int* status = nullptr) {
    std::ostringstream out, err;
    const int s = verify_replay_file(file, out, err);
    if (status) *status = s;
    return out.str() + err.str();
}

// The desktop's keeper, and what the disk held the moment a race won was handed to it.
struct Watched : RaceKeeper {
    FolderKeeper keeper;
    RecordedGame& g;
    std::vector<Record> records;        // in the records file
    std::string verified_line;          // of the replay the record names
    bool win_screen_drawn = false;      // in the machine's memory
    std::int64_t win_frames = 0;        // frames of the win screen shown so far
    std::int64_t win_frames_shown = -1; // by then
    explicit Watched(RecordedGame& game) : g(game) {}
    void keep(const Replay& replay, const std::optional<Record>& record) override {
        keeper.keep(replay, record);
        if (!record) return;
        std::ostringstream complaints;
        records = read_records(records_path(), complaints);
        if (!records.empty()) verified_line = verified(replays_folder() / records.back().replay);
        // The flag, black and white, and the pole on the hill.
        const Screen& screen = g.m.screen();
        win_screen_drawn =
            screen.at(125, 75) == 0 && screen.at(175, 75) == 15 && screen.at(95, 440) == 7;
        win_frames_shown = win_frames;
    }
    void lengthen(const Replay& replay) override { keeper.lengthen(replay); }
};

// The race won is on the disk, replay and record, before its win screen's first frame is
// shown, as a kill on the win screen finds it; the win screen is added to the replay once it
// waits for a key.
TEST(ReplayKeeper, ARaceWonIsOnTheDiskBeforeItsWinScreenIsShown) {
    DataHome home;
    RecordedGame g;
    Watched watched(g);
    g.also = &watched;
    const std::time_t before = std::time(nullptr);
    const auto drive = play_races(fast_dodge);
    g.play(
        1,
        [&](RecordedGame& r) {
            if (r.screen == Next::win) ++watched.win_frames;
            return drive(r);
        },
        10'000);
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(g.kept.size(), 1u);
    ASSERT_EQ(watched.records.size(), 1u);
    const Record& record = watched.records[0];
    EXPECT_EQ(watched.win_frames_shown, 0);
    EXPECT_EQ(watched.verified_line, "won " + time_text(record) + ", speed " +
                                         std::to_string(record.speed) + ", hits " +
                                         std::to_string(record.hits) + "\n");
    EXPECT_TRUE(watched.win_screen_drawn);
    EXPECT_TRUE(record.date == record_of({}, before).date ||
                record.date == record_of({}, after).date)
        << record.date;
    // The whole replay, win screen and tune, in the kept one's place.
    const auto whole = encode_replay(g.kept[0].replay);
    EXPECT_EQ(test::file_text(home.folder() / record.replay),
              std::string(whole.begin(), whole.end()));
    EXPECT_GT(g.kept[0].replay.stream.frames, g.kept[0].at_win->stream.frames + 5 * 60);
    EXPECT_EQ(names_in(home.folder()), std::set<std::string>{record.replay});
}

// A lengthening that a kill left unfinished goes once a day old, at the next race won; a
// younger one and a name of the player's own stay.
TEST(ReplayKeeper, ALengtheningAKillLeftIsRemovedOnceADayOld) {
    DataHome home;
    std::filesystem::create_directories(home.folder());
    const std::string left = "20260101-100000-won.replay.a1B2c3";
    const std::string young = "20260101-100001-2-won.replay.d4E5f6";
    const std::string own = "best-won.replay.x1y2z3";
    for (const std::string& name : {left, young, own}) test::write_file(home.folder() / name, "x");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    std::filesystem::last_write_time(home.folder() / left, old);
    std::filesystem::last_write_time(home.folder() / own, old);
    FolderKeeper keeper;
    RecordedGame g;
    g.also = &keeper;
    g.play(1, play_races(fast_dodge), 10'000);
    ASSERT_EQ(g.kept.size(), 1u);
    const auto names = names_in(home.folder());
    EXPECT_FALSE(names.contains(left));
    EXPECT_TRUE(names.contains(young) && names.contains(own));
    EXPECT_EQ(names.size(), 3u);
}

// What fails is told, and no record names a replay that is not there, nor is a race won's
// replay left without its record.
TEST(ReplayKeeper, AReplayOrARecordThatCannotBeWrittenLeavesNoRecordPointingAtNothing) {
    struct Case {
        const char* name;
        bool block_records, block_replays;
        const char* told;
    };
    const Case cases[] = {
        {"no records file", true, false, "the race is not recorded: "},
        {"no replays folder", false, true, "the race's replay is not kept: "},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        const auto blocker = scratch.path / "blocked";
        std::ofstream(blocker) << "not a folder\n";
        const auto records = (c.block_records ? blocker : scratch.path) / "records.tsv";
        const auto folder = (c.block_replays ? blocker : scratch.path) / "replays";
        std::vector<std::string> told;
        FolderKeeper keeper(records, folder, [&](std::string_view t) { told.emplace_back(t); });
        RecordedGame g;
        g.also = &keeper;
        g.play(1, play_races(fast_dodge), 10'000);
        ASSERT_EQ(g.kept.size(), 1u) << c.name;
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
        EXPECT_NE(told[0].find(blocker.string()), std::string::npos) << told[0];
        if (c.block_records) {
            EXPECT_NE(told[0].find("; nor is its replay"), std::string::npos) << told[0];
            EXPECT_EQ(names_in(folder), std::set<std::string>{}) << c.name;
        } else {
            std::ostringstream complaints;
            const auto kept = read_records(records, complaints);
            ASSERT_EQ(kept.size(), 1u) << c.name;
            EXPECT_EQ(kept[0].replay, "") << c.name;
        }
    }
}

TEST(ReplayKeeper, ARaceWonIsKeptWithItsRecordWhichVerifiesItAndEveryChangeShows) {
    DataHome home;
    FolderKeeper keeper;
    RecordedGame g;
    g.also = &keeper;
    g.play(1, play_races(fast_dodge), 10'000);
    std::ostringstream complaints;
    const auto records = read_records(records_path(), complaints);
    ASSERT_EQ(records.size(), 1u);
    const auto file = home.folder() / records[0].replay;
    EXPECT_EQ(names_in(home.folder()), std::set<std::string>{records[0].replay});
    EXPECT_TRUE(records[0].replay.ends_with("-won.replay")) << records[0].replay;

    int status = -1;
    const std::string line = verified(file, &status);
    EXPECT_EQ(status, 0) << line;
    EXPECT_EQ(line, "won " + time_text(records[0]) + ", speed " + std::to_string(records[0].speed) +
                        ", hits " + std::to_string(records[0].hits) + "\n");

    const auto table = [] {
        std::ostringstream out;
        print_records(out);
        return out.str().substr(out.str().rfind("  ") + 2);
    };
    EXPECT_EQ(table(), "verified\n");
    // One byte of the stream changed: the race goes elsewhere.
    std::string bytes = test::file_text(file);
    bytes[bytes.size() / 2] ^= 0x10;
    test::write_file(file, bytes);
    EXPECT_NE(table(), "verified\n");
    test::write_file(file, bytes.substr(0, 20));
    EXPECT_EQ(table(), "damaged\n");
    std::filesystem::remove(file);
    EXPECT_EQ(table(), "missing\n");
}

TEST(ReplayKeeper, OfTheRacesNotWonTheLastTwentyAreKept) {
    DataHome home;
    Replay replay;
    replay.stream.frames = 0;
    for (int i = 0; i < 25; ++i) {
        replay.outcome = i % 5 == 0 ? ReplayOutcome::won : ReplayOutcome::lost;
        save_replay(home.folder(), replay, 1'800'000'000 + i);
    }
    const auto names = names_in(home.folder());
    int won = 0;
    for (const std::string& name : names) won += name.ends_with("-won.replay");
    EXPECT_EQ(won, 5);
    EXPECT_EQ(names.size(), 25u);
    // Two in the same second keep both.
    replay.outcome = ReplayOutcome::won;
    const std::string first = save_replay(home.folder(), replay, 1'800'000'050);
    const std::string second = save_replay(home.folder(), replay, 1'800'000'050);
    EXPECT_EQ(second, first.substr(0, 15) + "-2-won.replay");
    replay.outcome = ReplayOutcome::abandoned;
    const std::string last = save_replay(home.folder(), replay, 1'800'000'100);
    const auto after = names_in(home.folder());
    EXPECT_EQ(after.size(), 7u + kept_other_replays);
    EXPECT_TRUE(after.contains(last) && last.ends_with("-abandoned.replay")) << last;
}

TEST(ReplayKeeper, VerifyTellsAFileThatIsNotAReplayWithStatus2) {
    DataHome home;
    struct Case {
        const char* bytes;
        const char* line;
    };
    std::filesystem::create_directories(home.folder());
    const Case cases[] = {
        {"", "not a replay: no replay header"},
        {"time\tdate\tspeed\thits\n", "not a replay: no replay header"},
        {"RRPL\x01", "damaged replay: cut short"},
        {"RRPL\x07", "replay of format 7: this game reads 1"},
    };
    for (const Case& c : cases) {
        const auto file = home.folder() / "x.replay";
        test::write_file(file, c.bytes);
        int status = -1;
        EXPECT_EQ(verified(file, &status), "roadrumbler: " + file.string() + ": " + c.line + "\n");
        EXPECT_EQ(status, 2) << c.line;
    }
    int status = -1;
    EXPECT_NE(verified(home.folder() / "none.replay", &status).find("cannot read"),
              std::string::npos);
    EXPECT_EQ(status, 2);
}

} // namespace
} // namespace rr
