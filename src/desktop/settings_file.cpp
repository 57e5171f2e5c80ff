#include "desktop/settings_file.hpp"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>

#include "desktop/whole_number.hpp"

namespace rr {

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything much longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

SettingsRead unreadable(std::string reason) {
    return {SettingsRead::State::unreadable, {}, std::move(reason)};
}

// The reason for a damaged file quotes it: shown with control characters as '?' and cut to
// a line, so that whatever the file holds reaches the terminal as plain text.
SettingsRead damaged(std::string reason) {
    constexpr std::size_t longest_reason = 100;
    if (reason.size() > longest_reason) reason = reason.substr(0, longest_reason - 3) + "...";
    for (char& c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return {SettingsRead::State::damaged, {}, std::move(reason)};
}

// The whole file, or why it could not be read. A file that is not a regular one (a folder,
// a pipe) is unreadable too, without waiting on it.
SettingsRead read_text(const fs::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return unreadable(std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return unreadable("not a regular file");
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return unreadable(std::strerror(error));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > longest_file) {
            ::close(fd);
            return damaged("longer than a settings file can be");
        }
    }
    ::close(fd);
    return {SettingsRead::State::read, {}, {}};
}

std::string settings_text(const Settings& s) {
    const auto yes_no = [](bool b) { return b ? "true" : "false"; };
    return "; ROADRUMBLER's settings, written by the game when they change: see roadrumbler(6).\n"
           "; fullscreen and mute: true or false. scale: the window's size in whole factors of\n"
           "; 640x480, 1 to " +
           std::to_string(max_scale) +
           ", or 0 for the largest that fits. volume: 0 to 100.\n"
           "fullscreen = " +
           yes_no(s.fullscreen) + "\nscale = " + std::to_string(s.scale) +
           "\nvolume = " + std::to_string(s.volume) + "\nmute = " + yes_no(s.mute) + "\n";
}

// Creates the folder and those above it that are missing, private to the user as the
// configuration home must be.
void make_folders(const fs::path& folder) {
    struct stat status {};
    if (folder.empty() || ::stat(folder.c_str(), &status) == 0) return;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        make_folders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        fail(error, "cannot create the folder " + folder.string());
    }
}

// The new file until it takes the old one's place: closed and removed if it never does.
class TempFile {
  public:
    explicit TempFile(const fs::path& beside) : path_(beside.string() + ".XXXXXX") {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            const int error = errno;
            path_.clear();
            fail(error, "cannot write " + beside.string());
        }
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Writes the text and waits until it is on the disk. Gives 0, or the error.
    int write_and_sync(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t put = ::write(fd_, text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += static_cast<std::size_t>(put);
        }
        if (::fsync(fd_) != 0) return errno;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

    // Puts the new file in the old one's place. Gives 0, or the error.
    int rename_to(const fs::path& file) {
        if (::rename(path_.c_str(), file.c_str()) != 0) return errno;
        path_.clear();
        return 0;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

fs::path settings_path(const char* xdg_config_home, const char* home) {
    const fs::path tail = fs::path("roadrumbler") / "roadrumbler.ini";
    if (absolute(xdg_config_home)) return fs::path(xdg_config_home) / tail;
    if (absolute(home)) return fs::path(home) / ".config" / tail;
    return {};
}

SettingsRead read_settings(const fs::path& file) {
    std::string text;
    SettingsRead result = read_text(file, text);
    if (result.state != SettingsRead::State::read) return result;

    CLI::App app;
    app.set_help_flag();
    app.config_formatter(std::make_shared<CLI::ConfigINI>());
    app.allow_config_extras(false);
    app.add_option("--fullscreen", result.settings.fullscreen);
    app.add_option("--scale", result.settings.scale)->transform(whole_number(0, max_scale));
    app.add_option("--volume", result.settings.volume)->transform(whole_number(0, 100));
    app.add_option("--mute", result.settings.mute);
    std::istringstream in(text);
    try {
        app.parse_from_stream(in);
    } catch (const CLI::Error& error) {
        // CLI11 names a setting as the option it stands for.
        std::string reason = error.what();
        for (auto at = reason.find("--"); at != std::string::npos; at = reason.find("--", at))
            reason.erase(at, 2);
        return damaged(std::move(reason));
    }
    return result;
}

void write_settings(const fs::path& file, const Settings& settings) {
    // Through a symbolic link, the file it points to is the one replaced.
    std::error_code error;
    fs::path target = fs::weakly_canonical(file, error);
    if (error) target = file;
    make_folders(target.parent_path());
    TempFile temp(target);
    int failure = temp.write_and_sync(settings_text(settings));
    if (failure == 0) failure = temp.rename_to(target);
    if (failure != 0) fail(failure, "cannot write " + target.string());
    // The rename itself reaches the disk with the folder; the file is whole either way.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace rr
