#include "screen_image.hpp"

namespace rr::tools {

namespace {

std::uint8_t widen(std::uint8_t v) {
    return static_cast<std::uint8_t>(v << 2 | v >> 4);
}

} // namespace

Rgb8 to_rgb8(Rgb6 colour) {
    return {widen(colour.r), widen(colour.g), widen(colour.b)};
}

Image screen_image(const Screen& screen) {
    // Screen bytes index this array, so they must stay below 16.
    std::array<Rgb8, 16> colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = to_rgb8(screen.palette()[i]);
    Image image{screen_width, screen_height, false, {}};
    image.pixels.reserve(screen_width * screen_height * 3);
    const std::uint8_t* attributes = screen.data();
    for (int i = 0; i < screen_width * screen_height; ++i) {
        const Rgb8& rgb = colours[attributes[i]];
        image.pixels.insert(image.pixels.end(), rgb.begin(), rgb.end());
    }
    return image;
}

} // namespace rr::tools
