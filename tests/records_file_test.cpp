#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

#include "desktop/records_file.hpp"
#include "records/record.hpp"
#include "records_support.hpp"

namespace rr {
namespace {

using test::ScratchFolder;

Record record(int minutes, int hundredths, int speed = 5, int hits = 1,
              std::string date = "2026-12-22 19:30:05") {
    return {minutes, hundredths, std::move(date), speed, hits};
}

TEST(RecordsFile, LinesReadBackAsWrittenAndDamagedOnesAreRefused) {
    for (const char* line :
         {"1:05.30\t2026-12-22 19:30:05\t7\t2", "0:59.99\t1999-01-01 00:00:00\t10\t0",
          "123:00.00\t2030-06-30 23:59:59\t1\t4",
          "1:05.30\t2026-12-22 19:30:05\t7\t2\t20261222-193005-won.replay"}) {
        const auto parsed = parse_record_line(line);
        ASSERT_TRUE(parsed) << line;
        EXPECT_EQ(record_line(*parsed), line);
    }
    EXPECT_EQ(record_line(record(2, 0, 7, 3)), "2:00.00\t2026-12-22 19:30:05\t7\t3");
    EXPECT_EQ(record_line(record(0, 505)), "0:05.05\t2026-12-22 19:30:05\t5\t1");

    for (const char* line :
         {"", "time\tdate\tspeed\thits", "1:05.30\t2026-12-22 19:30:05\t7",
          "1:05.30\t2026-12-22 19:30:05\t7\t2\t", "1:05.30\t2026-12-22 19:30:05\t7\t2\t../r",
          "1:05.30\t2026-12-22 19:30:05\t7\t2\t.r", "1:05.30\t2026-12-22 19:30:05\t7\t2\ta\tb",
          "1:60.00\t2026-12-22 19:30:05\t7\t2", "1: 5.30\t2026-12-22 19:30:05\t7\t2",
          "1:5.30\t2026-12-22 19:30:05\t7\t2", "-1:05.30\t2026-12-22 19:30:05\t7\t2",
          ":05.30\t2026-12-22 19:30:05\t7\t2", "1:05.3\t2026-12-22 19:30:05\t7\t2",
          "1:05.30\t2026-12-22\t7\t2", "1:05.30\t2026-12-22 19:30:0x\t7\t2",
          "1:05.30\t2026-12-22 19:30:05\t+7\t2", "1:05.30\t2026-12-22 19:30:05\t7\t",
          "1:05.30\t2026-12-22 19:30:05\t7 \t2", "1:05.30\t2026-12-22 19:30:05\t7\t2\r"})
        EXPECT_FALSE(parse_record_line(line)) << line;
}

TEST(RecordsFile, AppendsOneLineARaceUnderAHeaderInAFolderItMakes) {
    ScratchFolder scratch;
    const auto file = scratch.path / "data" / "roadrumbler" / "records.tsv";
    std::ostringstream complaints;
    EXPECT_TRUE(read_records(file, complaints).empty());
    append_record(file, record(1, 530, 7, 2));
    append_record(file, record(0, 5999, 10, 0, "2027-01-01 00:00:01"));
    EXPECT_EQ(test::file_text(file), "time\tdate\tspeed\thits\n"
                                     "1:05.30\t2026-12-22 19:30:05\t7\t2\n"
                                     "0:59.99\t2027-01-01 00:00:01\t10\t0\n");
    const auto records = read_records(file, complaints);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(record_line(records[1]), "0:59.99\t2027-01-01 00:00:01\t10\t0");
    EXPECT_EQ(complaints.str(), "");
}

// A crash or a kill in the middle of a write leaves at worst a last line cut short: it is
// skipped with its message like any damaged line, and the next race starts a line of its own.
TEST(RecordsFile, DamagedLinesAndALastLineCutShortAreSkippedWithOneMessageEach) {
    ScratchFolder scratch;
    const auto file = scratch.path / "records.tsv";
    test::write_file(file, "time\tdate\tspeed\thits\n"
                           "1:05.30\t2026-12-22 19:30:05\t7\t2\n"
                           "\x01garbage\n"
                           "0:48.00\t2026-12-23 08:00:00\t4\t0\n"
                           "0:51.12\t2026-12-2");
    std::ostringstream complaints;
    EXPECT_EQ(read_records(file, complaints).size(), 2u);
    const std::string where = "roadrumbler: " + file.string();
    EXPECT_EQ(complaints.str(),
              where + ":3: damaged record skipped\n" + where + ":5: damaged record skipped\n");

    append_record(file, record(0, 4000));
    complaints.str("");
    const auto records = read_records(file, complaints);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].total_hundredths(), 4000);
    EXPECT_EQ(complaints.str(),
              where + ":3: damaged record skipped\n" + where + ":5: damaged record skipped\n");
}

TEST(RecordsFile, TwoGamesWritingAtOnceKeepEveryRaceWhole) {
    ScratchFolder scratch;
    const auto file = scratch.path / "roadrumbler" / "records.tsv";
    constexpr int races = 300;
    // Both start at the same moment, when the pipe closes, so both find the file missing.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> games;
    for (int game = 1; game <= 2; ++game) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char byte;
            if (::read(gate[0], &byte, 1) != 0) ::_exit(1);
            try {
                for (int race = 0; race < races; ++race)
                    append_record(file, record(race, game * 100 + 7, game, 0));
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        games.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::ostringstream complaints;
    const auto records = read_records(file, complaints);
    EXPECT_EQ(complaints.str(), "");
    std::set<std::pair<int, int>> kept;
    for (const Record& r : records)
        if (r.hundredths == r.speed * 100 + 7) kept.insert({r.speed, r.minutes});
    EXPECT_EQ(records.size(), 2u * races);
    EXPECT_EQ(kept.size(), 2u * races);
}

TEST(RecordsFile, LivesInTheDataHomeOrElseUnderTheHomeFolder) {
    const struct {
        const char* data_home; // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/data", "/data/roadrumbler/records.tsv"},
        {nullptr, "/home/player/.local/share/roadrumbler/records.tsv"},
        {"", "/home/player/.local/share/roadrumbler/records.tsv"},
        {"relative/data", "/home/player/.local/share/roadrumbler/records.tsv"},
    };
    const char* home = std::getenv("HOME");
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const std::string saved_home = home ? home : "";
    const std::string saved_data_home = data_home ? data_home : "";
    ::setenv("HOME", "/home/player", 1);
    for (const auto& c : cases) {
        if (c.data_home)
            ::setenv("XDG_DATA_HOME", c.data_home, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(records_path(), c.expected) << (c.data_home ? c.data_home : "unset");
    }
    if (home) ::setenv("HOME", saved_home.c_str(), 1);
    if (data_home)
        ::setenv("XDG_DATA_HOME", saved_data_home.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace rr
