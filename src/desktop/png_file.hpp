#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rr {

// An 8-bit picture, row by row: RGB, or RGBA when it has an alpha channel.
struct Image {
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<std::uint8_t> pixels;

    int channels() const { return alpha ? 4 : 3; }
};

// Writes `image` as a PNG file; throws std::runtime_error when it cannot.
void write_png(const std::filesystem::path& path, const Image& image);

// Reads a PNG file as 8-bit RGB, or RGBA when the file has transparency; throws
// std::runtime_error when it cannot.
Image read_png(const std::filesystem::path& path);

} // namespace rr
