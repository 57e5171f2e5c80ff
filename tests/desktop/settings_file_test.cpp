#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <set>
#include <string>
#include <system_error>

#include "desktop/folders.hpp"
#include "desktop/settings_file.hpp"
#include "temp_folder.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using State = SettingsRead::State;
using test::file_text;
using test::put_file;
using test::TempFolder;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(GameFolders, LieUnderTheXdgFoldersOrTheHomeFolder) {
    const std::string user_home = ::getpwuid(::getuid())->pw_dir;
    const struct {
        std::map<std::string, std::string> environment;
        std::string config, data;
    } cases[] = {
        {{{"XDG_CONFIG_HOME", "/x/conf"}, {"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}},
         "/x/conf/roadrumbler",
         "/x/data/roadrumbler"},
        {{{"HOME", "/home/p"}}, "/home/p/.config/roadrumbler", "/home/p/.local/share/roadrumbler"},
        {{{"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/p"}},
         "/home/p/.config/roadrumbler",
         "/home/p/.local/share/roadrumbler"},
        // Without an absolute HOME, the user's home folder as the system knows it.
        {{{"HOME", "home"}},
         user_home + "/.config/roadrumbler",
         user_home + "/.local/share/roadrumbler"},
        {{}, user_home + "/.config/roadrumbler", user_home + "/.local/share/roadrumbler"},
    };
    for (const auto& c : cases) {
        const Environment environment = [&c](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(config_folder(environment), fs::path(c.config)) << c.config;
        EXPECT_EQ(data_folder(environment), fs::path(c.data)) << c.data;
    }
}

TEST(SettingsFile, AMissingFileIsNoSettingsYet) {
    TempFolder folder;
    const SettingsRead read = read_settings(folder.path() / "roadrumbler" / "roadrumbler.ini");
    EXPECT_EQ(read.state, State::missing);
    EXPECT_EQ(read.text.settings(), Settings{});
}

TEST(SettingsFile, WhatIsWrittenReadsBackIntoMissingFoldersAndOverTheOldFile) {
    TempFolder folder;
    const fs::path file = folder.path() / "config" / "roadrumbler" / "roadrumbler.ini";
    for (const std::string text : {"volume = 5\n", "; nothing\n", "mute = true\r\nscale = 2\r\n"}) {
        write_settings(file, text);
        const SettingsRead read = read_settings(file);
        EXPECT_EQ(read.state, State::read) << read.reason;
        EXPECT_EQ(read.text.text(), text);
    }
    // The configuration home the game creates is private, and no temporary file stays.
    EXPECT_EQ(fs::status(folder.path() / "config").permissions(), fs::perms::owner_all);
    EXPECT_EQ(names_in(file.parent_path()), std::set<std::string>{"roadrumbler.ini"});
}

TEST(SettingsFile, AFileThatIsNoSettingsFileOrCannotBeReadIsSaidSo) {
    TempFolder folder;
    const fs::path file = folder.path() / "roadrumbler.ini";
    const struct {
        std::string text;
        State state;
        const char* reason;
    } cases[] = {
        {std::string(70000, ';'), State::not_settings, "longer than 64 KB"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), State::not_settings, "not text"},
        {std::string(64 * 1024, ';'), State::read, ""},
    };
    for (const auto& c : cases) {
        put_file(file, c.text);
        const SettingsRead read = read_settings(file);
        EXPECT_EQ(read.state, c.state) << c.reason;
        EXPECT_EQ(read.reason, c.reason);
    }
    // A folder in the file's place, and a pipe, which must not be waited on.
    fs::remove(file);
    fs::create_directories(file);
    EXPECT_EQ(read_settings(file).state, State::unreadable);
    EXPECT_EQ(read_settings(file).reason, "not a regular file");
    const fs::path pipe = folder.path() / "pipe.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(read_settings(pipe).reason, "not a regular file");
}

TEST(SettingsFile, AFileWithoutReadPermissionIsSaidSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    TempFolder folder;
    const fs::path locked = folder.path() / "roadrumbler.ini";
    put_file(locked, "volume = 5\n");
    fs::permissions(locked, fs::perms::none);
    const SettingsRead read = read_settings(locked);
    EXPECT_EQ(read.state, State::unreadable);
    EXPECT_EQ(read.reason, "Permission denied");
}

TEST(SettingsFile, AWriteThatCannotHappenSaysWhatFailedAndLeavesTheOldFile) {
    TempFolder folder;
    // A file where a folder must be: creating the folder fails, even for root.
    put_file(folder.path() / "config", "not a folder");
    try {
        write_settings(folder.path() / "config" / "roadrumbler" / "roadrumbler.ini", "");
        ADD_FAILURE() << "wrote under a file";
    } catch (const std::system_error& e) {
        EXPECT_STREQ(e.what(), ("cannot create the folder " + (folder.path() / "config").string() +
                                "/roadrumbler: Not a directory")
                                   .c_str());
    }
    // A folder in the file's place: the rename over it fails, and the folder stays.
    const fs::path in_place = folder.path() / "roadrumbler.ini";
    fs::create_directories(in_place / "kept");
    EXPECT_THROW(write_settings(in_place, ""), std::system_error);
    EXPECT_TRUE(fs::is_directory(in_place / "kept"));
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"config", "roadrumbler.ini"}))
        << "a temporary file stayed";
}

// A rewrite leaves the file's permissions as the player set them, and through a symbolic
// link it replaces the linked file, with that file's permissions; a new file is private.
TEST(SettingsFile, ARewriteKeepsTheFilesModeThroughASymbolicLinkToo) {
    const struct {
        const char* what;
        fs::perms mode; // of the file written over; none: there is none yet
        bool linked;
    } cases[] = {
        {"a shared file", fs::perms(0664), false},
        {"a link to an executable", fs::perms(0755), true},
        {"a private file", fs::perms(0600), false},
        {"no file yet", fs::perms::none, false},
    };
    const mode_t umask_was = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path real = folder.path() / "dotfiles" / "roadrumbler.ini";
        const fs::path file = folder.path() / "roadrumbler" / "roadrumbler.ini";
        fs::create_directories(file.parent_path());
        const fs::path& written = c.linked ? real : file;
        if (c.mode != fs::perms::none) {
            put_file(written, "volume = 5\n");
            fs::permissions(written, c.mode);
        }
        if (c.linked) fs::create_symlink(real, file);
        write_settings(file, "volume = 60\n");
        EXPECT_EQ(fs::is_symlink(file), c.linked);
        EXPECT_EQ(file_text(written), "volume = 60\n");
        const fs::perms expected = c.mode == fs::perms::none ? fs::perms(0600) : c.mode;
        EXPECT_EQ(fs::status(written).permissions(), expected);
    }
    ::umask(umask_was);
}

TEST(SettingsFile, WritesCutShortAreRemovedButNotOneAGameIsMaking) {
    TempFolder folder;
    const fs::path file = folder.path() / "roadrumbler.ini";
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const char* name :
         {"roadrumbler.ini.a1B2c3", "roadrumbler.ini.XyZ789", "roadrumbler.ini.being",
          "roadrumbler.ini.bak", "notes.txt.a1B2c3", "roadrumbler.ini.q7W8e9"}) {
        put_file(folder.path() / name, "half a file");
        fs::last_write_time(folder.path() / name, old);
    }
    put_file(folder.path() / "roadrumbler.ini.just12", "being written now");
    // Another game writing it holds it locked.
    const int held = ::open((folder.path() / "roadrumbler.ini.q7W8e9").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    remove_unfinished_writes(file);
    ::close(held);
    EXPECT_EQ(
        names_in(folder.path()),
        (std::set<std::string>{"roadrumbler.ini.being", "roadrumbler.ini.bak", "notes.txt.a1B2c3",
                               "roadrumbler.ini.q7W8e9", "roadrumbler.ini.just12"}));
}

} // namespace
} // namespace rr
