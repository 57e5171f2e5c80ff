// Draws the icons from the car as the race draws it, the field around it transparent:
//   make_icons FOLDER               each size n pixels square, as
//   <folder>/<n>x<n>/apps/roadrumbler.png:
//                                   32, 64, 128 and 256 for the desktop, 192 and 512 for the
//                                   browser edition
//   make_icons --window-icon FILE   the car at its own size as C++ source, the window's icon
//                                   compiled into the game
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "car_icon.hpp"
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

// The sizes of the icons, in pixels square.
constexpr int icon_sizes[] = {32, 64, 128, 192, 256, 512};

void write_icons(const rr::RgbaImage& car, const std::filesystem::path& to) {
    for (const int n : icon_sizes) {
        const std::string square = std::to_string(n) + "x" + std::to_string(n);
        const std::filesystem::path folder = to / square / "apps";
        std::filesystem::create_directories(folder);
        rr::write_png(folder / "roadrumbler.png", icon(car, n));
    }
}

// The car's pixels as the definition of rr::window_icon (desktop/window_icon.hpp).
void write_window_icon(const rr::RgbaImage& car, const std::filesystem::path& to) {
    std::ofstream out(to, std::ios::binary);
    out << "// The window's icon, the race's car: written by make_icons.\n"
           "#include \"desktop/window_icon.hpp\"\n\n"
           "namespace rr {\n\nnamespace {\n\nconstexpr std::uint8_t pixels[] = {";
    for (std::size_t i = 0; i < car.rgba.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(car.rgba[i]) << ",";
    out << "\n};\n\n} // namespace\n\nconst WindowIcon window_icon{" << car.width << ", "
        << car.height << ", pixels};\n\n} // namespace rr\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + to.string());
}

} // namespace

int main(int argc, char** argv) {
    const bool window_icon = argc == 3 && std::string(argv[1]) == "--window-icon";
    if (argc != 2 && !window_icon) {
        std::fputs("usage: make_icons FOLDER | make_icons --window-icon FILE\n", stderr);
        return 2;
    }
    try {
        const rr::RgbaImage car = rr::car_icon();
        if (window_icon)
            write_window_icon(car, argv[2]);
        else
            write_icons(car, argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icons: %s\n", e.what());
        return 1;
    }
}
