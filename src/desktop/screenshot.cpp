#include "desktop/screenshot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "desktop/png_file.hpp"
#include "desktop/records_file.hpp"
#include "desktop/screen_image.hpp"

namespace rr {

namespace {

// Claims the name at once, so that two screenshots in the same second, or two games, never
// write over each other; false when it is taken.
bool claim(const std::filesystem::path& file) {
    const int fd = ::open(file.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
    }
    ::close(fd);
    return true;
}

// The pictures folder a user-dirs.dirs file names: a line XDG_PICTURES_DIR="$HOME/Pictures"
// or XDG_PICTURES_DIR="/an/absolute/path". Plain $HOME means the desktop has none.
std::optional<std::filesystem::path> named_pictures_folder(const std::filesystem::path& user_dirs,
                                                           const char* home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    constexpr std::string_view home_prefix = "$HOME/";
    std::ifstream in(user_dirs);
    std::string line;
    std::optional<std::filesystem::path> folder;
    for (int n = 0; n < 1000 && std::getline(in, line); ++n) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        const std::size_t end = line.find('"', start + key.size());
        if (end == std::string::npos) continue;
        const std::string value = line.substr(start + key.size(), end - start - key.size());
        if (value.starts_with('/'))
            folder = value;
        else if (value.starts_with(home_prefix) && home != nullptr && *home == '/')
            folder = std::filesystem::path(home) / value.substr(home_prefix.size());
        else
            folder.reset();
    }
    return folder;
}

} // namespace

std::filesystem::path screenshot_folder(const char* pictures,
                                        const std::filesystem::path& user_dirs, const char* home) {
    if (pictures != nullptr && *pictures == '/')
        return std::filesystem::path(pictures) / "roadrumbler";
    if (const auto named = named_pictures_folder(user_dirs, home)) return *named / "roadrumbler";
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
