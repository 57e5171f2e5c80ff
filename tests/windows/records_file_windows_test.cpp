// The records file's Windows calls: a folder made, whole lines under a header, several games'
// races appended at once each whole, and a line cut short skipped while the next race starts
// a line of its own; and a replay reader that refuses what is no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/records_file.hpp"
#include "desktop/replay_files.hpp"
#include "records/record.hpp"
#include "replays/replay_file.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path path =
        fs::temp_directory_path() /
        ("roadrumbler-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() { fs::remove_all(path); }
    ~Scratch() { fs::remove_all(path); }
};

std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Record won(int hundredths, int speed) {
    return {0, hundredths, "2026-12-24 20:00:00", speed, 1};
}

TEST(RecordsFileWindows, TheFolderAHeaderAndWholeLines) {
    Scratch scratch;
    const fs::path file = scratch.path / "roadrumbler" / "records.tsv";
    std::ostringstream complaints;
    EXPECT_TRUE(read_records(file, complaints).empty());
    append_record(file, won(5830, 9));
    append_record(file, won(6, 10));
    EXPECT_EQ(text_of(file), "time\tdate\tspeed\thits\treplay\n"
                             "0:58.30\t2026-12-24 20:00:00\t9\t1\n"
                             "0:00.06\t2026-12-24 20:00:00\t10\t1\n");
    EXPECT_EQ(read_records(file, complaints).size(), 2u);
    EXPECT_EQ(complaints.str(), "");
}

TEST(RecordsFileWindows, GamesAppendingAtOnceKeepEveryLineWhole) {
    Scratch scratch;
    const fs::path file = scratch.path / "records.tsv";
    constexpr int games = 4, races = 50;
    std::vector<std::thread> players;
    for (int g = 0; g < games; ++g)
        players.emplace_back([&, g] {
            for (int r = 0; r < races; ++r) append_record(file, won(r * 100 + g, g + 1));
        });
    for (auto& p : players) p.join();
    std::ostringstream complaints;
    const auto records = read_records(file, complaints);
    EXPECT_EQ(complaints.str(), "");
    std::set<std::string> lines;
    for (const auto& r : records) lines.insert(record_line(r));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(games * races));
}

// What a game killed while writing left of its line is written over by the next race.
TEST(RecordsFileWindows, ALineCutShortIsWrittenOverByTheNextRace) {
    Scratch scratch;
    const fs::path file = scratch.path / "records.tsv";
    append_record(file, won(5830, 9));
    std::ofstream(file, std::ios::binary | std::ios::app) << "0:4";
    append_record(file, won(4000, 8));
    std::ostringstream complaints;
    const auto records = read_records(file, complaints);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(record_line(records[1]), "0:40.00\t2026-12-24 20:00:00\t8\t1");
    EXPECT_EQ(complaints.str(), "");
}

// A folder, or a device, in a replay's place is refused at once, saying what it is.
TEST(ReplayFileWindows, WhatIsNoReplayFileIsRefusedSayingWhatItIs) {
    Scratch scratch;
    const fs::path folder = scratch.path / "x.replay";
    fs::create_directories(folder);
    const struct {
        fs::path file;
        std::string said;
    } cases[] = {
        {folder, "it is a folder, not a file"},
        {"NUL", "it is a device, not a file"},
    };
    for (const auto& c : cases) {
        try {
            read_replay_file(c.file);
            ADD_FAILURE() << c.file;
        } catch (const ReplayError& e) {
            EXPECT_EQ(e.what(), "cannot read " + c.file.string() + ": " + c.said);
        }
    }
}

} // namespace
} // namespace rr
