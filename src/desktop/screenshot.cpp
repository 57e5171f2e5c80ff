#include "desktop/screenshot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "desktop/png_file.hpp"
#include "desktop/records_file.hpp"
#include "desktop/screen_image.hpp"

namespace rr {

namespace {

// Claims the name at once, so that two screenshots in the same second, or two games, never
// write over each other; false when it is taken.
bool claim(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
    }
    ::close(fd);
    return true;
}

} // namespace

std::filesystem::path screenshot_folder(const char* pictures) {
    if (pictures != nullptr && *pictures == '/')
        return std::filesystem::path(pictures) / "roadrumbler";
    return records_path().parent_path();
}

std::filesystem::path save_screenshot(const Screen& screen, const std::filesystem::path& folder,
                                      std::time_t now) {
    std::filesystem::create_directories(folder);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::filesystem::path file = folder / ("roadrumbler-" + std::string(stamp) + ".png");
    for (int n = 2; !claim(file); ++n)
        file = folder / ("roadrumbler-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    try {
        write_png(file, screen_image(screen));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw;
    }
    return file;
}

} // namespace rr
