#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/png_file.hpp"
#include "desktop/screen_image.hpp"

namespace rr::tools {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> screens{"title", "menu", "instructions", "about",
                                       "race",  "hit",  "win",          "lose"};

// Takes three bytes a pixel, so it suits only images without an alpha channel.
Rgb8 pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[3 * (y * image.width + x)];
    return {p[0], p[1], p[2]};
}

// The lane of the car: the one whose middle shows the yellow square on the car's body.
std::optional<int> car_lane(const Image& image) {
    // Lanes are 64 pixels wide, so lane 3 is probed at x = 192 + 26 = 218. Callers must test for
    // nullopt before they use the lane.
    for (int lane = 0; lane < 10; ++lane)
        if (pixel(image, 64 * lane + 26, 333) == Rgb8{255, 255, 85}) return lane;
    return std::nullopt;
}

bool damage_cell_red(const Image& image, int hits) {
    // The gauge's cells lie 10 pixels apart: hit 1 is read at x = 560, hit 2 at x = 570.
    return pixel(image, 550 + 10 * hits, 23) == Rgb8{170, 0, 0};
}

// Runs the tool once, into a fresh temporary folder, for the whole suite.
class Screenshots : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder =
            fs::temp_directory_path() / ("roadrumbler-screenshots-" + std::to_string(getpid()));
        // Files left by an earlier process with the same id would otherwise upset the exact list
        // of names checked below.
        fs::remove_all(folder);
        // The single quotes keep a path with spaces together as one argument in the shell.
        const std::string command =
            std::string("'") + SCREENSHOTS_TOOL + "' '" + folder.string() + "'";
        status = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static Image picture(const std::string& name) { return read_png(folder / (name + ".png")); }

    static inline fs::path folder;
    static inline int status = -1;
};

TEST_F(Screenshots, TheToolWritesOnePictureOfEachScreenAndNothingElse) {
    // std::system gives a wait status, not the exit code, so it is taken apart with both macros.
    // Stopping here also matters because listing a folder that does not exist throws.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::set<std::string> written, expected;
    for (const auto& entry : fs::directory_iterator(folder))
        written.insert(entry.path().filename());
    for (const std::string& name : screens) expected.insert(name + ".png");
    // Comparing whole sets catches a missing picture and an extra file alike.
    EXPECT_EQ(written, expected);
}

TEST_F(Screenshots, EveryPictureIsTheWholeScreenAndDiffersFromTheOthers) {
    std::vector<Image> pictures;
    for (const std::string& name : screens) {
        SCOPED_TRACE(name);
        pictures.push_back(picture(name));
        EXPECT_EQ(pictures.back().width, 640);
        EXPECT_EQ(pictures.back().height, 480);
        EXPECT_FALSE(pictures.back().alpha);
    }
    // Takes each pair once, which makes 28 for the eight screens.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i].pixels, pictures[j].pixels)
                << screens[i] << " and " << screens[j];
}

TEST_F(Screenshots, ColoursComeThroughTheScreensOwnPaletteWidenedToEightBits) {
    struct Case {
        const char* name;
        int x, y;
        Rgb8 rgb;
    };
    // A 6-bit value v widens to 4 * v plus v / 16 rounded down: 38 gives 152 + 2 = 154, and 63
    // gives 252 + 3 = 255, so full brightness stays full.
    const Case cases[] = {
        {"instructions", 0, 479, {97, 44, 154}}, // entry 0 set to (24, 11, 38)
        {"about", 0, 479, {97, 138, 20}},        // entry 0 set to (24, 34, 5)
        {"lose", 0, 0, {121, 0, 0}},             // entry 0 set to (30, 0, 0)
        {"race", 0, 0, {85, 85, 85}},            // the dashboard's dark grey, (21, 21, 21)
        {"win", 175, 75, {255, 255, 255}},       // a white square of the flag, (63, 63, 63)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pixel(picture(c.name), c.x, c.y), c.rgb);
    }
}

TEST_F(Screenshots, TheRaceShowsTheCarAndTheHitShowsABrickMeetingIt) {
    const Image race = picture("race");
    ASSERT_TRUE(car_lane(race));
    EXPECT_FALSE(damage_cell_red(race, 1));

    const Image hit = picture("hit");
    const std::optional<int> lane = car_lane(hit);
    // Ends the test when no car is found, so the lane can be dereferenced below.
    ASSERT_TRUE(lane);
    // Any of the three brick colours will do, so the check does not depend on which part of the
    // brick lies at row 299.
    const std::set<Rgb8> brick{to_rgb8({58, 35, 22}), to_rgb8({63, 35, 0}), to_rgb8({44, 20, 0})};
    EXPECT_TRUE(brick.count(pixel(hit, 64 * *lane + 32, 299))) << "lane " << *lane;
    // The picture is of the second hit: the gauge shows the first.
    EXPECT_TRUE(damage_cell_red(hit, 1));
    EXPECT_FALSE(damage_cell_red(hit, 2));
}

} // namespace
} // namespace rr::tools
