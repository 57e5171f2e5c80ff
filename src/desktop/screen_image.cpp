#include "desktop/screen_image.hpp"

#include "hosts/picture/frame_convert.hpp"

namespace rr {

Rgb8 to_rgb8(Rgb6 colour) {
    return {eight_bit(colour.r), eight_bit(colour.g), eight_bit(colour.b)};
}

Image screen_image(const Screen& screen) {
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

} // namespace rr
