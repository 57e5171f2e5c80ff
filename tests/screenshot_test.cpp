#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/png_file.hpp"
#include "desktop/records_file.hpp"
#include "desktop/screenshot.hpp"
#include "records_support.hpp"

namespace rr {
namespace {

// A screen with every attribute and a palette unlike the default, so that a picture taken
// of the window (dimmed, scaled) or through the wrong palette shows.
Screen drawn_screen() {
    Screen screen;
    for (int a = 0; a < 16; ++a)
        screen.set_palette(a, {std::uint8_t(63 - a), std::uint8_t(a * 4), std::uint8_t(a * 2 + 1)});
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) screen.plot(x, y, std::uint8_t((x * 3 + y) % 16));
    return screen;
}

TEST(Screenshot, ThePictureIsTheScreenThroughItsPaletteAndNeverOverwritesOne) {
    test::ScratchFolder scratch;
    const Screen screen = drawn_screen();
    const std::filesystem::path folder = scratch.path / "Pictures" / "roadrumbler";
    const std::time_t now = 1'800'000'000;
    const auto first = save_screenshot(screen, folder, now);
    const auto second = save_screenshot(screen, folder, now);
    EXPECT_EQ(first.parent_path(), folder);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.extension(), ".png");
    for (const auto& file : {first, second}) {
        const Image image = read_png(file);
        ASSERT_EQ(image.width, screen_width);
        ASSERT_EQ(image.height, screen_height);
        ASSERT_FALSE(image.alpha);
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                const Rgb6 c = screen.palette()[screen.at(x, y)];
                const std::uint8_t* p = &image.pixels[(y * screen_width + x) * 3];
                ASSERT_EQ(p[0], (c.r << 2) | (c.r >> 4)) << x << "," << y;
                ASSERT_EQ(p[1], (c.g << 2) | (c.g >> 4)) << x << "," << y;
                ASSERT_EQ(p[2], (c.b << 2) | (c.b >> 4)) << x << "," << y;
            }
    }
}

TEST(Screenshot, AFolderThatCannotBeMadeThrowsAndLeavesNoFile) {
    test::ScratchFolder scratch;
    std::ofstream(scratch.path / "taken") << "a file\n";
    EXPECT_ANY_THROW(save_screenshot(drawn_screen(), scratch.path / "taken" / "roadrumbler", 0));
}

TEST(Screenshot, TheFolderIsThePicturesFolderOrElseTheRecords) {
    test::ScratchFolder scratch;
    const auto user_dirs = scratch.path / "user-dirs.dirs";
    const auto records_folder = records_path().parent_path();
    const struct {
        const char* what;
        const char* pictures; // XDG_PICTURES_DIR
        const char* file;     // user-dirs.dirs, or none
        std::filesystem::path expected;
    } cases[] = {
        {"the variable", "/home/p/Bilder", nullptr, "/home/p/Bilder/roadrumbler"},
        {"the variable over the file", "/v", "XDG_PICTURES_DIR=\"/f\"\n", "/v/roadrumbler"},
        {"neither", nullptr, nullptr, records_folder},
        {"an empty variable", "", nullptr, records_folder},
        {"a relative variable", "Pictures", nullptr, records_folder},
        {"the file, under $HOME", nullptr,
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/p/Bilder/roadrumbler"},
        {"the file, absolute and indented", nullptr, "  XDG_PICTURES_DIR=\"/srv/pics\"\n",
         "/srv/pics/roadrumbler"},
        {"the file, the last line of the name", nullptr,
         "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b/roadrumbler"},
        {"the file: $HOME alone is none", nullptr, "XDG_PICTURES_DIR=\"$HOME\"\n", records_folder},
        {"the file: no closing quote", nullptr, "XDG_PICTURES_DIR=\"/a\n", records_folder},
        {"the file: relative", nullptr, "XDG_PICTURES_DIR=\"Pictures\"\n", records_folder},
        {"the file: commented out", nullptr, "#XDG_PICTURES_DIR=\"/a\"\n", records_folder},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(user_dirs);
        if (c.file) std::ofstream(user_dirs) << c.file;
        EXPECT_EQ(screenshot_folder(c.pictures, user_dirs, "/home/p"), c.expected) << c.what;
    }
}

} // namespace
} // namespace rr
