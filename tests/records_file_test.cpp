#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "desktop/print_records.hpp"
#include "desktop/records_file.hpp"
#include "records/record.hpp"
#include "records_support.hpp"

namespace rr {
namespace {

using test::ScratchFolder;

// The date comes last here, unlike in Record, so that most calls can leave it out. `hundredths` is
// the part of the time within the minute: record(1, 530) is 1:05.30.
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

// Whatever the system clock says, the date written is one the records read back: past the
// year 9999, and where the calendar gives up, as the first date there is.
TEST(RecordsFile, EveryDateWrittenReadsBack) {
    const char* tz = std::getenv("TZ");
    const std::string saved_tz = tz ? tz : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    const struct {
        std::time_t won;
        const char* date;
    } cases[] = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {1798761599, "2026-12-31 23:59:59"},
        {253402300799, "9999-12-31 23:59:59"},
        {253402300800, "10000-01-01 00:00:00"},
        {-62167219200, "0000-01-01 00:00:00"},
        {-62167219201, "0000-01-01 00:00:00"},
        {std::numeric_limits<std::time_t>::max(), "0000-01-01 00:00:00"},
        {std::numeric_limits<std::time_t>::min(), "0000-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        const Record written = record_of({1, 530, 7, 2}, c.won);
        EXPECT_EQ(written.date, c.date) << c.won;
        const auto read = parse_record_line(record_line(written));
        ASSERT_TRUE(read) << record_line(written);
        EXPECT_EQ(read->date, written.date);
    }
    // The largest year the calendar tells has ten digits; a year is never longer.
    EXPECT_TRUE(parse_record_line("0:05.30\t2147485547-12-31 23:59:59\t7\t2"));
    for (const char* date : {"2024-02-29 12:00:00", "2000-02-29 12:00:00", "2026-12-31 23:59:60",
                             "2026-01-01 00:00:00"})
        EXPECT_TRUE(parse_record_line(std::string("0:05.30\t") + date + "\t7\t2")) << date;
    for (const char* date : {"999-12-31 23:59:59", "21474855470-12-31 23:59:59",
                             "-2026-12-31 23:59:59", "2026-12-31 23:59:5", "20x6-12-31 23:59:59",
                             "2026-13-45 99:99:99", "2026-00-10 12:00:00", "2026-04-31 12:00:00",
                             "2026-02-29 12:00:00", "1900-02-29 12:00:00", "2026-12-00 12:00:00",
                             "2026-12-31 24:00:00", "2026-12-31 23:60:00", "2026-12-31 23:59:61"})
        EXPECT_FALSE(parse_record_line(std::string("0:05.30\t") + date + "\t7\t2")) << date;
    if (tz)
        ::setenv("TZ", saved_tz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(RecordsFile, AppendsOneLineARaceUnderAHeaderInAFolderItMakes) {
    ScratchFolder scratch;
    const auto file = scratch.path / "data" / "roadrumbler" / "records.tsv";
    std::ostringstream complaints;
    EXPECT_TRUE(read_records(file, complaints).empty());
    append_record(file, record(1, 530, 7, 2));
    append_record(file, record(0, 5999, 10, 0, "2027-01-01 00:00:01"));
    EXPECT_EQ(test::file_text(file), "time\tdate\tspeed\thits\treplay\n"
                                     "1:05.30\t2026-12-22 19:30:05\t7\t2\n"
                                     "0:59.99\t2027-01-01 00:00:01\t10\t0\n");
    const auto records = read_records(file, complaints);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(record_line(records[1]), "0:59.99\t2027-01-01 00:00:01\t10\t0");
    EXPECT_EQ(complaints.str(), "");
}

// A crash or a kill in the middle of a write leaves at worst a last line cut short: it is
// skipped with its message like any damaged line, and the next race's line takes its place.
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
    EXPECT_EQ(complaints.str(), where + ":3: damaged record skipped\n");
}

TEST(RecordsFile, AFileOfGarbageIsToldInTenLinesAndACount) {
    ScratchFolder scratch;
    const auto file = scratch.path / "records.tsv";
    std::string text = "time\tdate\tspeed\thits\n";
    for (int i = 0; i < 25; ++i) text += "garbage\n0:40.00\t2026-12-24 09:00:00\t6\t1\n";
    test::write_file(file, text);
    std::ostringstream complaints;
    EXPECT_EQ(read_records(file, complaints).size(), 25u);
    std::string expected;
    const std::string where = "roadrumbler: " + file.string();
    for (int line = 2; line <= 20; line += 2)
        expected += where + ":" + std::to_string(line) + ": damaged record skipped\n";
    expected += where + ": 15 more damaged records skipped\n";
    EXPECT_EQ(complaints.str(), expected);
}

// Whatever stands in the records file's place, --records answers at once with one line and
// no table, and a race won is not "recorded" into it: a device, a pipe with no writer, a
// folder, or a file far larger than records ever grow (sparse, so it costs no disk).
TEST(RecordsFile, WhatIsNotARecordsFileIsRefusedAtOnceInOneLine) {
    ScratchFolder scratch;
    const auto folder = scratch.path / "roadrumbler";
    const auto file = folder / "records.tsv";
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"/dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "not a regular file"},
        {"/dev/urandom", [&] { std::filesystem::create_symlink("/dev/urandom", file); },
         "not a regular file"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "not a regular file"},
        {"17 MB",
         [&] {
             test::write_file(file, "");
             std::filesystem::resize_file(file, 17 << 20);
         },
         "larger than a records file can be"},
    };
    // A hang fails the test in seconds rather than at ctest's time-out.
    ::alarm(20);
    ::setenv("XDG_DATA_HOME", scratch.path.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        c.make();
        testing::internal::CaptureStderr();
        std::ostringstream out;
        EXPECT_EQ(print_records(out), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "roadrumbler: cannot use " + file.string() + ": " + c.reason + "\n");

        const auto type = std::filesystem::symlink_status(file).type();
        EXPECT_ANY_THROW(append_record(file, record(0, 4000)));
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
    }
    EXPECT_EQ(std::filesystem::file_size(file), 17u << 20);
    ::unsetenv("XDG_DATA_HOME");
    ::alarm(0);
}

// Runs `work` in a child process and gives its exit status, or 128 and the signal that
// ended it.
int in_child(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A disk that fills in the middle of a line, played by a file size limit a few bytes past
// the file's end, with SIGXFSZ as the system leaves it: the append fails, and the file is as
// it was, byte for byte, but for a half-written last line, which goes all the same.
TEST(RecordsFile, AnAppendCutShortIsTakenBackWhole) {
    const std::string kept = "time\tdate\tspeed\thits\n1:05.30\t2026-12-22 19:30:05\t7\t2\n";
    const struct {
        std::string stored;
        rlim_t room; // bytes the disk has left
        std::string left;
    } cases[] = {{"", 0, ""},
                 {"", 10, ""},
                 {kept, 0, kept},
                 {kept, 12, kept},
                 {kept.substr(0, 30), 5, kept.substr(0, 21)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.size() << " bytes + " << c.room);
        ScratchFolder scratch;
        const auto file = scratch.path / "records.tsv";
        if (!c.stored.empty()) test::write_file(file, c.stored);
        EXPECT_EQ(in_child([&] {
                      const rlimit limit{c.stored.size() + c.room, RLIM_INFINITY};
                      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
                      try {
                          append_record(file, record(0, 4000));
                      } catch (const std::system_error& e) {
                          return e.code() == std::errc::file_too_large ? 0 : 2;
                      }
                      return 3;
                  }),
                  0);
        EXPECT_EQ(test::file_text(file), c.left);
    }
}

// A game killed at any moment of its appends leaves every line whole: each race is one write.
TEST(RecordsFile, AGameKilledWhileWritingLeavesNoPartLine) {
    ScratchFolder scratch;
    const auto file = scratch.path / "records.tsv";
    const auto races = [&] {
        std::ostringstream ignored;
        return read_records(file, ignored).size();
    };
    for (int kill = 0; kill < 100; ++kill) {
        const auto before = races();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int race = 0;; ++race) append_record(file, record(race % 100, 4000 + kill));
        }
        // Once it has added a whole race, however late a busy machine lets it start: the kill
        // then comes at some moment of the appends after it. A kill can cut a line where the
        // kernel's write crosses a page, most likely while a busy disk holds the writer there.
        for (int waited = 0; waited < 60000 && races() <= before; ++waited) ::usleep(1000);
        ::usleep(static_cast<useconds_t>(200 + kill * 97 % 1000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // The next game's race: whatever a kill cut short is gone before it.
    append_record(file, record(1, 0));
    std::ostringstream complaints;
    EXPECT_GE(read_records(file, complaints).size(), 101U);
    EXPECT_EQ(complaints.str(), "");
    const std::string text = test::file_text(file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
}

TEST(RecordsFile, TwoGamesWritingAtOnceKeepEveryRaceWhole) {
    ScratchFolder scratch;
    const auto file = scratch.path / "roadrumbler" / "records.tsv";
    constexpr int races = 300;
    // Both start at the same moment, when the pipe closes, so both find the file missing.
    int gate[2];
    // The pipe carries no data. A read from it blocks while any process holds the write end open,
    // and returns 0 once the last one closes it.
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> games;
    for (int game = 1; game <= 2; ++game) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            // The child has to close its own copy of the write end first, or this read would never
            // see the end of the pipe. Anything but 0 means that the gate failed.
            char byte;
            if (::read(gate[0], &byte, 1) != 0) ::_exit(1);
            // The child is a copy of the test runner, so neither an exception nor a normal return
            // may leave this block. _exit ends it without running the runner's exit handlers or
            // flushing its copied output a second time.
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
    // The file is read only after both writers have ended; a non-zero status means that an append
    // threw or the gate failed.
    for (const pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::ostringstream complaints;
    const auto records = read_records(file, complaints);
    // Silence here also shows that the header was written just once, since a second one further
    // down would count as a damaged line.
    EXPECT_EQ(complaints.str(), "");
    // Every race can be told apart: the speed holds the game's number, the minutes hold the
    // race's, and the hundredths follow from the speed (107 for game 1, 207 for game 2). A line
    // mixed from two writers fails that test, and a doubled one does not enlarge the set, so 600
    // entries mean that each race arrived.
    std::set<std::pair<int, int>> kept;
    for (const Record& r : records)
        if (r.hundredths == r.speed * 100 + 7) kept.insert({r.speed, r.minutes});
    EXPECT_EQ(records.size(), 2u * races);
    EXPECT_EQ(kept.size(), 2u * races);
}

TEST(RecordsFile, LivesInTheDataHomeOrElseUnderTheHomeFolder) {
    // An empty or relative data home is treated like an unset one and falls back to the folder
    // under HOME.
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
    // Copied before the first setenv, which may invalidate the strings that getenv returned.
    // Afterwards the two pointers serve only to tell whether the variable was set.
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
