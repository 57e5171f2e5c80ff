// Writes the icons, the car as the race draws it: at 32, 64, 128 and 256 pixels for the
// desktop, 192 and 512 for the browser edition, each n pixels square as
// <folder>/<n>x<n>/apps/roadrumbler.png. The field around the car is transparent.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "desktop/car_icon.hpp"
#include "desktop/png_file.hpp"

namespace {

// The car scaled nearest-neighbour into an n-pixel square, centred. A whole factor when it
// fits, so the larger icons keep crisp pixels; the smallest one is shrunk to fit.
rr::Image icon(const rr::RgbaImage& car, int n) {
    const int side = std::max(car.width, car.height);
    const int size = n >= side ? n / side * side : n;
    const int drawn_w = car.width * size / side, drawn_h = car.height * size / side;
    const int left = (n - drawn_w) / 2, top = (n - drawn_h) / 2;
    rr::Image image{n, n, true, std::vector<std::uint8_t>(4 * n * n, 0)};
    for (int y = 0; y < drawn_h; ++y)
        for (int x = 0; x < drawn_w; ++x) {
            const std::uint8_t* from =
                &car.rgba[4 * ((y * side / size) * car.width + x * side / size)];
            std::copy(from, from + 4, &image.pixels[4 * ((top + y) * n + left + x)]);
        }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_icons FOLDER\n", stderr);
        return 2;
    }
    try {
        const rr::RgbaImage car = rr::car_icon();
        for (const int n : {32, 64, 128, 192, 256, 512}) {
            const std::string square = std::to_string(n) + "x" + std::to_string(n);
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / square / "apps";
            std::filesystem::create_directories(folder);
            rr::write_png(folder / "roadrumbler.png", icon(car, n));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icons: %s\n", e.what());
        return 1;
    }
}
