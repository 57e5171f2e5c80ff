#include <algorithm>
#include <cstring>

#include "machine/screen.hpp"

namespace rr {

Sprite Screen::capture(int x1, int y1, int x2, int y2) const {
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    Sprite sprite;
    // Both corners belong to the block: columns 3 and 10 give a width of 8.
    sprite.width = std::max(x1, x2) - left + 1;
    sprite.height = std::max(y1, y2) - top + 1;
    sprite.pixels.resize(static_cast<std::size_t>(sprite.width) * sprite.height);
    for (int v = 0; v < sprite.height; ++v)
        std::memcpy(&sprite.pixels[static_cast<std::size_t>(v) * sprite.width],
                    data() + (top + v) * screen_width + left, sprite.width);
    return sprite;
}

void Screen::put(int x, int y, const Sprite& sprite) {
    ++revision_;
    for (int v = 0; v < sprite.height; ++v)
        std::memcpy(row(y + v) + x, &sprite.pixels[static_cast<std::size_t>(v) * sprite.width],
                    sprite.width);
    if (sprite.width > 0 && sprite.height > 0) mark(y, y + sprite.height - 1);
}

} // namespace rr
