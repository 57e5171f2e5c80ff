/*
 * These tests follow a SettingsKeeper through a run: it is built from a file path, a parsed
 * command line and a stream for messages, then told of the player's changes, then asked to save.
 * The options in effect combine the file with the command line, while the file takes up only what
 * the player changed. The stream is compared as a whole, so a problem reported twice fails as
 * surely as one not reported.
 */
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

// The two fields not set here, integer_scale and autopause, keep the defaults of HostOptions.
HostOptions host_options(bool fullscreen, int scale, int volume, bool mute) {
    HostOptions o;
    o.fullscreen = fullscreen;
    o.scale = scale;
    o.volume = volume;
    o.mute = mute;
    return o;
}

// Comparing field by field makes a failure name the field that differs.
void expect_options(const HostOptions& got, const HostOptions& expected) {
    EXPECT_EQ(got.fullscreen, expected.fullscreen);
    EXPECT_EQ(got.scale, expected.scale);
    EXPECT_EQ(got.volume, expected.volume);
    EXPECT_EQ(got.mute, expected.mute);
    EXPECT_EQ(got.integer_scale, expected.integer_scale);
    EXPECT_EQ(got.autopause, expected.autopause);
}

// The order of the members matters: file is computed from folder, so folder must be declared
// first.
struct SettingsKeeperTest : ::testing::Test {
    TempFolder folder;
    fs::path file = folder.path() / "roadrumbler" / "roadrumbler.ini";
    std::ostringstream messages;
};

TEST_F(SettingsKeeperTest, TheCommandLineWinsForThisRunButOnlyThePlayersChangesAreKept) {
    const std::string hand_written = "fullscreen = true\nscale = 2\nvolume = 40\n; mine\n";
    put_file(file, hand_written);
    SettingsKeeper keeper(
        file, parse_command_line({"--window", "--volume", "80", "--mute", "--no-autopause"}),
        messages);
    // Scale 2 comes from the file, since the command line does not mention it. The window mode,
    // volume 80 and mute come from the command line and override the file.
    HostOptions expected = host_options(false, 2, 80, true);
    expected.autopause = false;
    expect_options(keeper.options(), expected);

    // Nothing changed while playing: the file stays as the player wrote it.
    keeper.save();
    EXPECT_EQ(file_text(file), hand_written);

    // The player goes fullscreen and unmutes: those two are kept, the volume of this run is not.
    HostOptions now = keeper.options();
    now.fullscreen = true;
    keeper.player_changed(now);
    // Only fullscreen differed from the options in effect. The volume stays at the file's 40
    // although 80 is playing, and mute stays false although this run is muted.
    EXPECT_EQ(read_settings(file).settings, (Settings{true, 2, 40, false}));
    now.mute = false;
    now.scale = 3;
    keeper.player_changed(now);
    EXPECT_EQ(read_settings(file).settings, (Settings{true, 3, 40, false}));
    expect_options(keeper.options(), now);

    // A window grown beyond the largest scale the file takes is kept as that one.
    now.scale = 20;
    // The options given here hold 20 while the file receives 12, the top of its range.
    keeper.player_changed(now);
    EXPECT_EQ(read_settings(file).settings, (Settings{true, 12, 40, false}));
    EXPECT_EQ(messages.str(), "");
}

TEST_F(SettingsKeeperTest, AFirstRunWritesTheDefaultsAtExit) {
    SettingsKeeper keeper(file, parse_command_line({"--fullscreen", "--scale", "4"}), messages);
    expect_options(keeper.options(), host_options(true, 4, 100, false));
    // Building the keeper writes nothing; the file first appears with the save.
    EXPECT_FALSE(fs::exists(file));
    keeper.save();
    const SettingsRead read = read_settings(file);
    EXPECT_EQ(read.state, SettingsRead::State::read);
    // Fullscreen and scale 4 applied to this run only, so the file gets the plain defaults.
    EXPECT_EQ(read.settings, Settings{});
    EXPECT_EQ(messages.str(), "");
}

TEST_F(SettingsKeeperTest, ADamagedFileIsSaidOnceThenReplaced) {
    put_file(file, "volume = loud\n");
    SettingsKeeper keeper(file, parse_command_line({}), messages);
    expect_options(keeper.options(), HostOptions{});
    EXPECT_EQ(messages.str(), "roadrumbler: " + file.string() +
                                  " is damaged (volume: 'loud' is not a whole number from 0 to "
                                  "100): playing with the default settings, which will replace "
                                  "it\n");
    // No player change is needed here: a damaged file is replaced by the save alone.
    keeper.save();
    EXPECT_EQ(read_settings(file).state, SettingsRead::State::read);
}

TEST_F(SettingsKeeperTest, AnUnreadableFileIsSaidOnceAndLeftAsItIs) {
    // This makes a folder at the settings file's own path, which reading reports as unreadable and
    // not as damaged.
    fs::create_directories(file / "kept");
    SettingsKeeper keeper(file, parse_command_line({}), messages);
    expect_options(keeper.options(), HostOptions{});
    HostOptions now = keeper.options();
    now.mute = true;
    keeper.player_changed(now);
    keeper.save();
    EXPECT_TRUE(fs::is_directory(file / "kept"));
    EXPECT_EQ(messages.str(), "roadrumbler: cannot read " + file.string() +
                                  " (not a regular file): playing with the default settings, and "
                                  "leaving the file as it is\n");
}

TEST_F(SettingsKeeperTest, AWriteThatFailsIsSaidOnceAndTheGamePlaysOn) {
    // The keeper must be built before the obstacle is placed. At this point the file is merely
    // missing, so the one message expected below comes from writing and not from reading.
    SettingsKeeper keeper(file, parse_command_line({}), messages);
    // A file comes where the folder would go, so that no write can succeed, even as root.
    put_file(folder.path() / "roadrumbler", "in the way");
    HostOptions now = keeper.options();
    // Three changes and a save give four occasions to complain, yet one message is expected.
    for (const bool fullscreen : {true, false, true}) {
        now.fullscreen = fullscreen;
        keeper.player_changed(now);
    }
    keeper.save();
    // The player's choices still hold for this run although none could be stored.
    expect_options(keeper.options(), now);
    EXPECT_EQ(messages.str(), "roadrumbler: cannot write " + file.string() +
                                  ": Not a directory: the settings are not remembered\n");
}

TEST_F(SettingsKeeperTest, WithoutAConfigurationHomeNothingIsRemembered) {
    // An empty path is what settings_path returns when neither variable names an absolute folder.
    SettingsKeeper keeper({}, parse_command_line({"--volume", "20"}), messages);
    expect_options(keeper.options(), host_options(false, 0, 20, false));
    HostOptions now = keeper.options();
    now.mute = true;
    keeper.player_changed(now);
    keeper.save();
    EXPECT_EQ(messages.str(), "roadrumbler: neither XDG_CONFIG_HOME nor HOME names a folder: the "
                              "settings are not remembered\n");
}

} // namespace
} // namespace rr
