#include "desktop/png_file.hpp"

#include <png.h>

#include <stdexcept>
#include <string>

namespace rr {

namespace {

// Frees libpng's state however the read or write ends.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

[[noreturn]] void fail(const char* what, const std::filesystem::path& path,
                       const png_image& image) {
    throw std::runtime_error(std::string(what) + " " + path.string() + ": " + image.message);
}

} // namespace

void write_png(const std::filesystem::path& path, const Image& image) {
    if (image.pixels.size() !=
        static_cast<std::size_t>(image.width) * image.height * image.channels())
        throw std::runtime_error("picture for " + path.string() + " has the wrong number of bytes");
    PngImage png;
    png.image.width = static_cast<png_uint_32>(image.width);
    png.image.height = static_cast<png_uint_32>(image.height);
    png.image.format = image.alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png.image, path.string().c_str(), 0, image.pixels.data(), 0,
                                 nullptr))
        fail("cannot write", path, png.image);
}

Image read_png(const std::filesystem::path& path) {
    PngImage png;
    if (!png_image_begin_read_from_file(&png.image, path.string().c_str()))
        fail("cannot read", path, png.image);
    Image image;
    image.width = static_cast<int>(png.image.width);
    image.height = static_cast<int>(png.image.height);
    image.alpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.image.format = image.alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.pixels.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, image.pixels.data(), 0, nullptr))
        fail("cannot decode", path, png.image);
    return image;
}

} // namespace rr
