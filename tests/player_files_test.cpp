// The player's replays under what another program, another game or the system may do to
// them: something that is no file in a replay's place, games pruning while others write, a
// file size limit, leftovers of a kill.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "desktop/print_records.hpp"
#include "desktop/records_file.hpp"
#include "desktop/replay_commands.hpp"
#include "desktop/replay_files.hpp"
#include "desktop/settings_file.hpp"
#include "records/records_text.hpp"
#include "records_support.hpp"
#include "replays/replay_file.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

Replay race(ReplayOutcome outcome) {
    Replay replay;
    replay.game_version = "2.0";
    replay.outcome = outcome;
    return replay;
}

// The name the game gives a replay of the local time `when` ("20261224-193005").
std::string stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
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

// Whatever stands in a replay's place, --verify, --replay's reading and --records answer at
// once, saying what it is: a pipe with no writer, a link to a standard input that is a pipe
// whose writer never writes, a folder.
TEST(PlayerFiles, WhatIsNoReplayFileIsRefusedAtOnceSayingWhatItIs) {
    ScratchFolder scratch;
    ::setenv("XDG_DATA_HOME", scratch.path.c_str(), 1);
    const fs::path folder = replays_folder();
    fs::create_directories(folder);
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const int saved_stdin = ::dup(0);
    ::dup2(input[0], 0);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    } cases[] = {
        {"fifo.replay", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "it is a pipe, not a file"},
        {"stdin.replay", [](const fs::path& f) { fs::create_symlink("/dev/stdin", f); },
         "it is a pipe, not a file"},
        {"x.replay", [](const fs::path& f) { fs::create_directory(f); },
         "it is a folder, not a file"},
        {"none.replay", [](const fs::path&) {}, "No such file or directory"},
    };
    // A hang fails the test in seconds rather than at ctest's time-out.
    ::alarm(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        c.make(file);
        std::ostringstream out, err;
        EXPECT_EQ(verify_replay_file(file, out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "roadrumbler: " + file.string() + ": cannot read " + file.string() +
                                 ": " + c.said + "\n");
        EXPECT_THROW(read_replay_file(file), ReplayError);
    }
    // The records name them: the table comes at once, each replay told as no good one.
    const fs::path records = records_path();
    test::write_file(records, std::string(records_header) + "\n" +
                                  "0:58.20\t2026-12-02 11:00:00\t9\t0\tfifo.replay\n"
                                  "0:59.20\t2026-12-02 11:00:00\t9\t0\tstdin.replay\n"
                                  "1:00.20\t2026-12-02 11:00:00\t9\t0\tx.replay\n");
    std::ostringstream table;
    EXPECT_EQ(print_records(table), 0);
    std::string words;
    for (std::istringstream lines(table.str()); std::getline(lines, words);)
        if (words.find("replay") == std::string::npos) {
            EXPECT_TRUE(words.ends_with("damaged")) << words;
        }
    ::alarm(0);
    ::dup2(saved_stdin, 0);
    ::close(saved_stdin);
    ::close(input[0]);
    ::close(input[1]);
    ::unsetenv("XDG_DATA_HOME");
}

// Pruning drops the oldest replays of races not won by the names the game gives them, and
// nothing else: not a race won's, not a file the player named, not a game's temporary file
// whose game is stopped between its write and its link, not a folder; and a folder it
// cannot remove does not keep it from the rest.
TEST(PlayerFiles, PruningTouchesOnlyTheGamesOwnOldReplaysOfRacesNotWon) {
    ScratchFolder scratch;
    const fs::path folder = scratch.path / "replays";
    fs::create_directories(folder);
    const std::time_t start = 1'800'000'000;
    // The oldest of all, a folder of the player's under a replay's name, not empty.
    fs::create_directories(folder / (stamp(start - 100) + "-lost.replay") / "inside");
    const std::vector<std::string> players = {
        "0-favourite.replay",
        "best-lost.replay",
        stamp(start - 50) + "-lost.replay.bak",
        stamp(start - 50) + "-0-lost.replay",
        stamp(start - 50) + "-101-lost.replay",
        stamp(start - 50) + "-lost.replay~",
        "2026-lost.replay",
    };
    for (const std::string& name : players) test::write_file(folder / name, "kept");
    // A game stopped between writing its replay and linking it under its name.
    const fs::path stopped = folder / ".new-12345.replay";
    test::write_file(stopped, std::string(encode_replay(race(ReplayOutcome::won)).size(), 'x'));
    // 25 replays of races not won, two by two in the same second.
    std::vector<std::string> made;
    for (int i = 0; i < 25; ++i)
        made.push_back(
            save_replay(folder, race(i % 5 == 4 ? ReplayOutcome::abandoned : ReplayOutcome::lost),
                        start + i / 2));
    const std::string won = save_replay(folder, race(ReplayOutcome::won), start);
    std::set<std::string> expected(made.end() - kept_other_replays, made.end());
    expected.insert(players.begin(), players.end());
    expected.insert({won, stopped.filename().string(), stamp(start - 100) + "-lost.replay"});
    EXPECT_EQ(names_in(folder), expected);
    EXPECT_EQ(made[1], stamp(start) + "-2-lost.replay");
    // The stopped game goes on: its replay is there to link.
    std::error_code error;
    fs::create_hard_link(stopped, folder / (stamp(start) + "-9-won.replay"), error);
    EXPECT_FALSE(error) << error.message();
}

// Four games share the folder, two winning and two losing every race: each pruning while
// the others write. Every race won keeps its replay, and no save fails.
TEST(PlayerFiles, GamesPruningAtOnceNeverTakeAnotherGamesReplay) {
    ScratchFolder scratch;
    const fs::path folder = scratch.path / "replays";
    constexpr int races = 40;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> games;
    for (int game = 0; game < 4; ++game) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char byte;
            if (::read(gate[0], &byte, 1) != 0) ::_exit(1);
            const ReplayOutcome outcome = game < 2 ? ReplayOutcome::won : ReplayOutcome::lost;
            try {
                for (int i = 0; i < races; ++i)
                    save_replay(folder, race(outcome), 1'800'000'000 + i);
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
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    int won = 0, others = 0;
    for (const std::string& name : names_in(folder)) {
        won += name.ends_with("-won.replay");
        others += name.ends_with("-lost.replay");
    }
    EXPECT_EQ(won, 2 * races);
    EXPECT_EQ(others, static_cast<int>(kept_other_replays));
}

// What a kill left a day ago or more goes at the next save; what may be another game's
// write now, or is no temporary file of the game's, stays.
TEST(PlayerFiles, TemporaryReplaysADayOldAreRemoved) {
    ScratchFolder scratch;
    const fs::path folder = scratch.path / "replays";
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    const struct {
        const char* name;
        std::chrono::hours age;
        bool stays;
    } cases[] = {
        {".new-1234.replay", std::chrono::hours(25), false},
        {".new-99.replay", std::chrono::hours(24 * 30), false},
        {".new-5678.replay", std::chrono::hours(23), true},
        {".new-notes.replay", std::chrono::hours(48), true},
        {".new-1234.replay.txt", std::chrono::hours(48), true},
        {"old.replay", std::chrono::hours(48), true},
    };
    for (const auto& c : cases) {
        test::write_file(folder / c.name, "x");
        fs::last_write_time(folder / c.name, now - c.age);
    }
    const std::string won = save_replay(folder, race(ReplayOutcome::won), 1'800'000'000);
    const auto names = names_in(folder);
    for (const auto& c : cases) EXPECT_EQ(names.contains(c.name), c.stays) << c.name;
    EXPECT_TRUE(names.contains(won));
}

// A file size limit (a quota) stops each write as a full disk does: the game is not
// killed, the write is taken back whole and it says why.
TEST(PlayerFiles, AWriteOverAFileSizeLimitFailsAndIsTakenBack) {
    ScratchFolder scratch;
    const fs::path records = scratch.path / "records.tsv";
    const fs::path settings = scratch.path / "roadrumbler.ini";
    const fs::path replays = scratch.path / "replays";
    const std::string kept = std::string(records_header) + "\n1:05.30\t2026-12-22 19:30:05\t7\t2\n";
    test::write_file(records, kept);
    test::write_file(settings, "volume = 5\n");
    fs::create_directories(replays);
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"a replay", [&] { save_replay(replays, race(ReplayOutcome::lost), 1'800'000'000); }},
        {"a record",
         [&] {
             Record r;
             r.minutes = 0, r.hundredths = 4000, r.date = "2026-12-22 19:30:05";
             append_record(records, r);
         }},
        {"the settings", [&] { write_settings(settings, std::string(200, ';') + "\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(in_child([&] {
                      const rlimit limit{static_cast<rlim_t>(kept.size() + 4), RLIM_INFINITY};
                      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
                      try {
                          c.write();
                      } catch (const std::system_error& e) {
                          return e.code() == std::errc::file_too_large ? 0 : 2;
                      }
                      return 3;
                  }),
                  0);
    }
    EXPECT_EQ(test::file_text(records), kept);
    EXPECT_EQ(test::file_text(settings), "volume = 5\n");
    EXPECT_EQ(names_in(replays), std::set<std::string>{});
    EXPECT_EQ(names_in(scratch.path),
              (std::set<std::string>{"records.tsv", "roadrumbler.ini", "replays"}));
}

} // namespace
} // namespace rr
