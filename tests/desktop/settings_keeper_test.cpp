#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "desktop/options.hpp"
#include "desktop/settings_file.hpp"
#include "desktop/settings_keeper.hpp"
#include "temp_folder.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::file_text;
using test::put_file;
using test::TempFolder;

struct SettingsKeeperTest : ::testing::Test {
    TempFolder home;
    fs::path folder = home.path() / "roadrumbler";
    fs::path file = folder / "roadrumbler.ini";
    std::ostringstream messages;
};

TEST_F(SettingsKeeperTest, TheCommandLineWinsForThisRunButOnlyThePlayersChangesAreKept) {
    const std::string hand_written =
        "fullscreen = true ; at home\nscale = 2\nvolume = 40\n; mine\nspeed = 10\n";
    put_file(file, hand_written);
    SettingsKeeper keeper(folder,
                          parse_command_line({"--window", "--volume", "80", "--mute",
                                              "--no-autopause", "--integer-scale"}),
                          messages);
    Settings expected;
    expected.scale = 2;
    expected.volume = 80;
    expected.mute = true;
    expected.autopause = false;
    expected.integer_scale = true;
    EXPECT_EQ(keeper.options(), expected);
    EXPECT_EQ(messages.str(), "roadrumbler.ini line 5: speed is not a setting, ignored\n");

    // Nothing changed while playing: the file stays as the player wrote it.
    keeper.player_changed(keeper.options());
    EXPECT_EQ(file_text(file), hand_written);

    // The player goes fullscreen and unmutes, and leaves the window somewhere: those are
    // kept, the options of this run are not.
    Settings now = keeper.options();
    now.fullscreen = true;
    now.mute = false;
    keeper.player_changed(now);
    EXPECT_EQ(file_text(file), hand_written);
    now.fullscreen = false;
    now.window = WindowPlace{"screen", 10, 20, 800, 600};
    keeper.player_changed(now);
    EXPECT_EQ(file_text(file), "fullscreen = false ; at home\nscale = 2\nvolume = 40\n; "
                               "mine\nspeed = 10\nwindow = 800x600 at 10,20 on screen\n");
    EXPECT_EQ(keeper.options(), now);
}

TEST_F(SettingsKeeperTest, AFirstRunWritesAFileOnlyOnceThePlayerChangesSomething) {
    SettingsKeeper keeper(folder, parse_command_line({"--fullscreen", "--volume", "40"}), messages);
    Settings now = keeper.options();
    EXPECT_TRUE(now.fullscreen);
    EXPECT_EQ(now.volume, 40);
    keeper.player_changed(now);
    EXPECT_FALSE(fs::exists(file));
    now.window = WindowPlace{"screen", 0, 0, 2560, 1920};
    keeper.player_changed(now);
    const SettingsRead read = read_settings(file);
    EXPECT_EQ(read.state, SettingsRead::State::read);
    Settings kept;
    kept.window = now.window;
    EXPECT_EQ(read.text.settings(), kept);
    EXPECT_EQ(read.text.text(), SettingsText::fresh(kept));
    EXPECT_EQ(messages.str(), "");
}

TEST_F(SettingsKeeperTest, AWindowSizedByTheCommandLineKeepsTheRememberedSizeButNotItsPlace) {
    put_file(file, "window = 800x600 at 10,20 on screen\n");
    SettingsKeeper keeper(folder, parse_command_line({"--scale", "2"}), messages);
    Settings now = keeper.options();
    now.window = WindowPlace{"screen", 300, 40, 1280, 960};
    keeper.player_changed(now);
    now.fullscreen = true;
    keeper.player_changed(now);
    EXPECT_EQ(file_text(file), "window = 800x600 at 300,40 on screen\nfullscreen = true\n");

    // With none remembered, none is.
    fs::remove(file);
    SettingsKeeper first(folder, parse_command_line({"--scale", "2"}), messages);
    now = first.options();
    now.window = WindowPlace{"screen", 300, 40, 1280, 960};
    first.player_changed(now);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsKeeperTest, LinesNotUnderstoodAreNamedTenAtMostAndKeptWhenTheFileIsWritten) {
    std::string hand_written = "volume = 40\nscale = 99\n";
    for (int i = 0; i < 14; ++i) hand_written += "colour = " + std::to_string(i) + "\n";
    put_file(file, hand_written);
    SettingsKeeper keeper(folder, parse_command_line({}), messages);
    EXPECT_EQ(keeper.options().volume, 40);
    std::string said = "roadrumbler.ini line 2: scale = 99 is out of range 0..12, ignored\n";
    for (int i = 0; i < 9; ++i)
        said += "roadrumbler.ini line " + std::to_string(i + 3) +
                ": colour is not a setting, ignored\n";
    said += "roadrumbler.ini: 5 more lines not understood, ignored\n";
    EXPECT_EQ(messages.str(), said);

    Settings now = keeper.options();
    now.mute = true;
    keeper.player_changed(now);
    EXPECT_EQ(file_text(file), hand_written + "mute = true\n");
}

TEST_F(SettingsKeeperTest, AFileThatIsNoSettingsFileIsSaidOnceAndLeftUntouched) {
    for (const std::string& text :
         {std::string(100 * 1024, 'x'), std::string("volume = 5\n\0\0\0", 14)}) {
        put_file(file, text);
        messages.str("");
        SettingsKeeper keeper(folder, parse_command_line({}), messages);
        EXPECT_EQ(keeper.options(), Settings{});
        Settings now = keeper.options();
        now.mute = true;
        keeper.player_changed(now);
        now.fullscreen = true;
        keeper.player_changed(now);
        EXPECT_EQ(file_text(file), text);
        EXPECT_EQ(messages.str().find('\n'), messages.str().size() - 1) << messages.str();
        EXPECT_TRUE(messages.str().starts_with("roadrumbler: " + file.string() +
                                               " is not a settings file ("))
            << messages.str();
        EXPECT_TRUE(messages.str().ends_with(
            "): playing with the default settings, which are not saved this run\n"));
    }
}

TEST_F(SettingsKeeperTest, AnUnreadableFileIsSaidOnceAndLeftAsItIs) {
    fs::create_directories(file / "kept");
    SettingsKeeper keeper(folder, parse_command_line({}), messages);
    EXPECT_EQ(keeper.options(), Settings{});
    Settings now = keeper.options();
    now.mute = true;
    keeper.player_changed(now);
    EXPECT_TRUE(fs::is_directory(file / "kept"));
    EXPECT_EQ(messages.str(), "roadrumbler: cannot read " + file.string() +
                                  " (not a regular file): playing with the default settings, and "
                                  "leaving the file as it is\n");
}

TEST_F(SettingsKeeperTest, AWriteThatFailsIsSaidOnceAndTheGamePlaysOn) {
    SettingsKeeper keeper(folder, parse_command_line({}), messages);
    // A file comes where the folder would go, so that no write can succeed, even as root.
    put_file(folder, "in the way");
    Settings now = keeper.options();
    for (const bool fullscreen : {true, false, true}) {
        now.fullscreen = fullscreen;
        keeper.player_changed(now);
    }
    EXPECT_EQ(keeper.options(), now);
    EXPECT_EQ(messages.str(), "roadrumbler: cannot write " + file.string() +
                                  ": Not a directory: the settings are not remembered\n");
}

TEST_F(SettingsKeeperTest, WithoutAHomeFolderNothingIsRemembered) {
    SettingsKeeper keeper({}, parse_command_line({"--volume", "20"}), messages);
    EXPECT_EQ(keeper.options().volume, 20);
    Settings now = keeper.options();
    now.mute = true;
    keeper.player_changed(now);
    EXPECT_EQ(messages.str(), "roadrumbler: no home folder to keep the settings in: the "
                              "settings are not remembered\n");
}

} // namespace
} // namespace rr
