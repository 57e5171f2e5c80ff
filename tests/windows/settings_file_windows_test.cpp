// The settings file's Windows calls: read back as written, replaced whole, the bounds of
// what is a settings file, and new files left by cut-short writes removed once they are old.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/settings_file.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path path = fs::temp_directory_path() /
                    (std::string("roadrumbler-test-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() { fs::remove_all(path); }
    ~Scratch() { fs::remove_all(path); }
};

void put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(SettingsFileWindows, WrittenInFoldersItMakesReadBackAndReplacedWhole) {
    Scratch scratch;
    const fs::path file = scratch.path / "roadrumbler" / "roadrumbler.ini";
    EXPECT_EQ(read_settings(file).state, SettingsRead::State::missing);
    write_settings(file, "volume = 40\nmute = true\n");
    write_settings(file, "volume = 70\n");
    const SettingsRead read = read_settings(file);
    ASSERT_EQ(read.state, SettingsRead::State::read) << read.reason;
    EXPECT_EQ(read.text.text(), "volume = 70\n");
    EXPECT_EQ(read.text.settings().volume, 70);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++files;
    EXPECT_EQ(files, 1) << "a new file was left beside the settings";
}

TEST(SettingsFileWindows, WhatIsNoSettingsFileIsToldSo) {
    Scratch scratch;
    fs::create_directories(scratch.path);
    const struct {
        const char* what;
        std::string text;
        SettingsRead::State state;
    } cases[] = {
        {"over 64 KB", std::string(64 * 1024 + 1, ';'), SettingsRead::State::not_settings},
        {"a NUL byte", std::string("volume = 40\n\0", 13), SettingsRead::State::not_settings},
        {"just 64 KB", std::string(64 * 1024, ';'), SettingsRead::State::read},
    };
    for (const auto& c : cases) {
        const fs::path file = scratch.path / "roadrumbler.ini";
        put(file, c.text);
        EXPECT_EQ(read_settings(file).state, c.state) << c.what;
    }
    fs::create_directories(scratch.path / "folder.ini");
    EXPECT_EQ(read_settings(scratch.path / "folder.ini").state, SettingsRead::State::unreadable);
}

TEST(SettingsFileWindows, OnlyOldNewFilesOfTheSettingsAreRemoved) {
    Scratch scratch;
    fs::create_directories(scratch.path);
    const fs::path file = scratch.path / "roadrumbler.ini";
    put(file, "volume = 40\n");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const char* name : {"roadrumbler.ini.aB3dE9", "roadrumbler.ini.fresh1",
                             "roadrumbler.ini.x", "other.ini.aB3dE9", "roadrumbler.ini.ab-de9"}) {
        put(scratch.path / name, "x");
        if (std::string(name) != "roadrumbler.ini.fresh1")
            fs::last_write_time(scratch.path / name, old);
    }
    remove_unfinished_writes(file);
    EXPECT_FALSE(fs::exists(scratch.path / "roadrumbler.ini.aB3dE9"));
    for (const char* kept : {"roadrumbler.ini", "roadrumbler.ini.fresh1", "roadrumbler.ini.x",
                             "other.ini.aB3dE9", "roadrumbler.ini.ab-de9"})
        EXPECT_TRUE(fs::exists(scratch.path / kept)) << kept;
}

} // namespace
} // namespace rr
