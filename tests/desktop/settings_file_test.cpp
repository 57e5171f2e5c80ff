/*
 * These tests cover where the settings file lives, how it is read and how it is written, using
 * real files in a fresh temporary folder. Reading reports its outcome as a state: missing, read,
 * damaged or unreadable. In each state but read, the settings must equal the defaults, and the
 * damaged and unreadable cases also check the reason. Writing reports failure by throwing
 * std::system_error, and the tests then check that what stood there before is still in place and
 * that no temporary file is left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "desktop/settings_file.hpp"
#include "temp_folder.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using State = SettingsRead::State;
using test::file_text;
using test::put_file;
using test::TempFolder;

TEST(SettingsFile, LivesUnderTheConfigurationHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG value wins. If it is unset, empty or relative, .config under an absolute
    // HOME is used instead. When neither is absolute the result is an empty path, meaning there is
    // no place for the file.
    const Case cases[] = {
        {"/x/conf", "/home/p", "/x/conf/roadrumbler/roadrumbler.ini"},
        {nullptr, "/home/p", "/home/p/.config/roadrumbler/roadrumbler.ini"},
        {"", "/home/p", "/home/p/.config/roadrumbler/roadrumbler.ini"},
        {"relative/conf", "/home/p", "/home/p/.config/roadrumbler/roadrumbler.ini"},
        {"/x/conf", nullptr, "/x/conf/roadrumbler/roadrumbler.ini"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"conf", "home", ""},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined, so an unset variable is printed as a word.
        EXPECT_EQ(settings_path(c.xdg, c.home), fs::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(SettingsFile, AMissingFileGivesTheDefaults) {
    TempFolder folder;
    // The parent folder does not exist either, and that too must count as missing and not as an
    // error.
    const SettingsRead read = read_settings(folder.path() / "roadrumbler" / "roadrumbler.ini");
    EXPECT_EQ(read.state, State::missing);
    EXPECT_EQ(read.settings, Settings{});
}

TEST(SettingsFile, WhatIsWrittenReadsBackIntoMissingFoldersAndOverTheOldFile) {
    TempFolder folder;
    const fs::path file = folder.path() / "config" / "roadrumbler" / "roadrumbler.ini";
    // The values are in the order fullscreen, scale, volume, mute. The first write has to create
    // both folders, and the later ones replace an existing file. Together the three sets reach
    // both ends of each range: scale 0 and 12, volume 0 and 100.
    for (const Settings& s : {Settings{true, 3, 0, true}, Settings{false, 0, 100, false},
                              Settings{true, 12, 55, false}}) {
        write_settings(file, s);
        const SettingsRead read = read_settings(file);
        EXPECT_EQ(read.state, State::read) << read.reason;
        EXPECT_EQ(read.settings, s);
    }
    // The configuration home the game creates is private, and no temporary file stays.
    EXPECT_EQ(fs::status(folder.path() / "config").permissions(), fs::perms::owner_all);
    // The one entry allowed is the settings file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST(SettingsFile, ReadsWhatAPlayerMightWriteByHand) {
    struct Case {
        const char* text;
        Settings expected;
    };
    // Keys left out keep their defaults, so volume=30 alone gives {false, 0, 30, false}. The rows
    // also cover yes, off and 1 as truth values, spaces around names, Windows line ends, a comment
    // after a value, and a last line without a line break.
    const Case cases[] = {
        {"", {}},
        {"volume=30\n", {false, 0, 30, false}},
        {"; comment\n\n  mute = yes  \nfullscreen=1\n", {true, 0, 100, true}},
        {"scale = 04\r\nvolume = 7 ; quieter\r\n", {false, 4, 7, false}},
        {"fullscreen = false\nscale = 0\nvolume = 100\nmute = off", {}},
    };
    TempFolder folder;
    const fs::path file = folder.path() / "roadrumbler.ini";
    for (const Case& c : cases) {
        put_file(file, c.text);
        const SettingsRead read = read_settings(file);
        EXPECT_EQ(read.state, State::read) << c.text << ": " << read.reason;
        EXPECT_EQ(read.settings, c.expected) << c.text;
    }
}

TEST(SettingsFile, ADamagedFileGivesTheDefaultsAndSaysWhy) {
    struct Case {
        // Some rows build their text at run time, so the case must own its strings; a pointer into
        // a temporary would dangle.
        std::string text;
        std::string reason;
    };
    // One bad line discards the whole file: in the first row mute = true is valid, yet the
    // defaults are expected. Control bytes in the quoted text become question marks, so they never
    // reach a terminal. Long reasons are cut: 26 characters of message, 71 of the line and 3 dots
    // make 100. The last row would be a single long comment, and is refused for its length alone.
    const Case cases[] = {
        {"volume = 300\nmute = true\n", "volume: '300' is not a whole number from 0 to 100"},
        {"mute = true\nscale = 13\n", "scale: '13' is not a whole number from 0 to 12"},
        {"fullscreen = tr", "Could not convert: fullscreen = tr"},
        {"volume = 50\nvolu", "INI was not able to parse volu"},
        {"speed = 10\n", "INI was not able to parse speed"},
        {"[roadrumbler]\nvolume = 5\n", "INI was not able to parse roadrumbler.++"},
        {"volume = 1\nvolume = 2\n", "volume: At Most 1 required but received 2"},
        {"\x1b[31mred\x07\nvolume = 5\n", "INI was not able to parse ?[31mred?"},
        {std::string(200, 'x'), "INI was not able to parse " + std::string(71, 'x') + "..."},
        {std::string(70000, ';'), "longer than a settings file can be"},
    };
    TempFolder folder;
    const fs::path file = folder.path() / "roadrumbler.ini";
    for (const Case& c : cases) {
        put_file(file, c.text);
        const SettingsRead read = read_settings(file);
        // Only the first 40 characters are shown, since one row is 70000 long.
        EXPECT_EQ(read.state, State::damaged) << c.text.substr(0, 40);
        EXPECT_EQ(read.reason, c.reason) << c.text.substr(0, 40);
        EXPECT_EQ(read.settings, Settings{}) << c.text.substr(0, 40);
    }
}

TEST(SettingsFile, AFolderInTheFilesPlaceGivesTheDefaultsAndSaysWhy) {
    TempFolder folder;
    const fs::path in_place = folder.path() / "roadrumbler.ini";
    fs::create_directories(in_place);
    const SettingsRead read = read_settings(in_place);
    EXPECT_EQ(read.state, State::unreadable);
    EXPECT_EQ(read.reason, "not a regular file");
    EXPECT_EQ(read.settings, Settings{});
}

TEST(SettingsFile, AFileWithoutReadPermissionGivesTheDefaultsAndSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    TempFolder folder;
    const fs::path locked = folder.path() / "roadrumbler.ini";
    put_file(locked, "volume = 5\n");
    // Only the file loses its permissions. Deleting it needs write access to the folder, so the
    // clean-up still works.
    fs::permissions(locked, fs::perms::none);
    const SettingsRead read = read_settings(locked);
    EXPECT_EQ(read.state, State::unreadable);
    EXPECT_EQ(read.reason, "Permission denied");
    EXPECT_EQ(read.settings, Settings{});
}

TEST(SettingsFile, AWriteThatCannotHappenSaysWhatFailedAndLeavesTheOldFile) {
    TempFolder folder;
    // A file where a folder must be: creating the folder fails, even for root.
    put_file(folder.path() / "config", "not a folder");
    // The message is checked as well as the type, so the exception is caught by hand. The line
    // after the write is reached only if nothing was thrown.
    try {
        write_settings(folder.path() / "config" / "roadrumbler" / "roadrumbler.ini", {});
        ADD_FAILURE() << "wrote under a file";
    } catch (const std::system_error& e) {
        EXPECT_STREQ(e.what(), ("cannot create the folder " + (folder.path() / "config").string() +
                                "/roadrumbler: Not a directory")
                                   .c_str());
    }
    // A folder in the file's place: the rename over it fails, and the folder stays.
    const fs::path in_place = folder.path() / "roadrumbler.ini";
    // The inner folder shows that the failed write did not clear out what was in its way.
    fs::create_directories(in_place / "kept");
    EXPECT_THROW(write_settings(in_place, {}), std::system_error);
    EXPECT_TRUE(fs::is_directory(in_place / "kept"));
    // The two entries are the file named config and the folder named roadrumbler.ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
        << "a temporary file stayed";
}

TEST(SettingsFile, ThroughASymbolicLinkTheLinkedFileIsReplaced) {
    TempFolder folder;
    const fs::path real = folder.path() / "dotfiles" / "roadrumbler.ini";
    const fs::path link = folder.path() / "roadrumbler" / "roadrumbler.ini";
    put_file(real, "volume = 5\n");
    fs::create_directories(link.parent_path());
    fs::create_symlink(real, link);
    write_settings(link, {true, 2, 60, false});
    // A rename onto the link's own path would turn the link into a plain file. Checking the link
    // here, and then reading the target by its real path, shows that the new text went to the
    // linked file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_settings(real).settings, (Settings{true, 2, 60, false}));
}

} // namespace
} // namespace rr
