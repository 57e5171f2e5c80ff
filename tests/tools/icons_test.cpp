#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "desktop/png_file.hpp"
#include "desktop/screen_image.hpp"
#include "desktop/window_icon.hpp"
#include "game/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "machine/machine.hpp"
#include "race/race.hpp"

namespace rr::tools {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Image icon(int n) {
    const std::string square = std::to_string(n) + "x" + std::to_string(n);
    return read_png(std::filesystem::path(ICON_DIR) / square / "apps" / "roadrumbler.png");
}

// Takes four bytes a pixel, so the image must have an alpha channel.
Rgba pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[4 * (y * image.width + x)];
    return {p[0], p[1], p[2], p[3]};
}

// The car as the race draws it, and its colours as the icons should show them: the field
// colour transparent, everything else opaque.
struct Car {
    // Host, machine and game end with the constructor, so sprite and palette are copied out of
    // them. The palette is read after prepare_race, which changes some of its entries.
    Car() {
        HeadlessHost host;
        Machine m(host);
        Game game(m);
        m.set_screen_mode();
        prepare_race(game);
        sprite = game.car_sprite;
        palette = m.screen().palette();
    }
    Rgba shown(std::uint8_t attribute) const {
        // The colour bytes are 0 too, so a transparent icon pixel matches only when all four of
        // its bytes are zero.
        if (attribute == 2) return {0, 0, 0, 0};
        const Rgb8 rgb = to_rgb8(palette[attribute]);
        return {rgb[0], rgb[1], rgb[2], 255};
    }
    Sprite sprite;
    Palette palette;
};

TEST(Icons, EverySizeIsTheCarAloneCentredInItsSquare) {
    const Car car;
    std::set<Rgba> colours;
    for (const std::uint8_t a : car.sprite.pixels) colours.insert(car.shown(a));
    for (const int n : {32, 64, 128, 256}) {
        SCOPED_TRACE(n);
        const Image image = icon(n);
        ASSERT_EQ(image.width, n);
        ASSERT_EQ(image.height, n);
        ASSERT_TRUE(image.alpha);
        // The box starts inside out, so an icon without an opaque pixel ends with a negative width
        // and fails below.
        int left = n, right = -1, top = n, bottom = -1;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const Rgba p = pixel(image, x, y);
                // Rules out blended colours, even at size 32, where the car has to shrink.
                ASSERT_TRUE(colours.count(p)) << "(" << x << ", " << y << ")";
                if (p[3] == 0) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        // The car fills the square up to a whole factor of its 63 pixels, with equal
        // margins (one more on the right and bottom when the spare pixels are odd).
        const int drawn = n < 63 ? n : n / 63 * 63;
        // Size 64 gives 63 pixels with margins of 0 and 1, size 128 gives 126 with 1 and 1, and
        // size 256 gives 252 with 2 and 2.
        EXPECT_EQ(right - left + 1, drawn);
        EXPECT_EQ(bottom - top + 1, drawn);
        EXPECT_EQ(left, (n - drawn) / 2);
        EXPECT_EQ(top, (n - drawn) / 2);
    }
}

TEST(Icons, TheLargeSizesRepeatEachPixelOfTheCarByAWholeFactor) {
    const Car car;
    for (const int n : {128, 256}) {
        SCOPED_TRACE(n);
        const Image image = icon(n);
        // For 256, k is 4 and margin 2, so icon columns 2 to 5 must all show sprite column 0.
        const int k = n / 63, margin = (n - 63 * k) / 2;
        for (int y = 0; y < 63 * k; ++y)
            for (int x = 0; x < 63 * k; ++x)
                ASSERT_EQ(pixel(image, margin + x, margin + y),
                          car.shown(car.sprite.at(x / k, y / k)))
                    << "(" << x << ", " << y << ")";
    }
}

// The window's icon, compiled into the game, is the car pixel for pixel at its own size.
TEST(Icons, TheWindowIconIsTheCarAtItsOwnSize) {
    const Car car;
    ASSERT_EQ(window_icon.width, car.sprite.width);
    ASSERT_EQ(window_icon.height, car.sprite.height);
    ASSERT_EQ(window_icon.rgba.size(), 4u * car.sprite.pixels.size());
    for (int y = 0; y < car.sprite.height; ++y)
        for (int x = 0; x < car.sprite.width; ++x) {
            const std::uint8_t* p = &window_icon.rgba[4 * (y * car.sprite.width + x)];
            ASSERT_EQ((Rgba{p[0], p[1], p[2], p[3]}), car.shown(car.sprite.at(x, y)))
                << "(" << x << ", " << y << ")";
        }
}

} // namespace
} // namespace rr::tools
