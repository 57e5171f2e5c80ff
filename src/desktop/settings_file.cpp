#include "desktop/settings_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace rr {

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything much longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

// mkostemp's six letters after the file's name and a dot.
constexpr std::size_t unique_letters = 6;

// A new file younger than this may be one that another game has made and not yet locked.
constexpr std::time_t fresh_seconds = 2;

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// A file descriptor closed when it goes out of scope, and its lock with it.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

SettingsRead not_read(SettingsRead::State state, std::string reason) {
    return {state, SettingsText{}, std::move(reason)};
}

// The file a write replaces: through a symbolic link, the one it points to.
fs::path written_file(const fs::path& file) {
    std::error_code error;
    fs::path target = fs::weakly_canonical(file, error);
    return error ? file : target;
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
// Locked while it is written, so that no other game takes it for one left unfinished.
class TempFile {
  public:
    explicit TempFile(const fs::path& beside) : path_(beside.string() + ".XXXXXX") {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            const int error = errno;
            path_.clear();
            fail(error, "cannot write " + beside.string());
        }
        ::flock(fd_, LOCK_EX);
    }
    ~TempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
        if (fd_ >= 0) ::close(fd_);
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
        return ::fsync(fd_) == 0 ? 0 : errno;
    }

    // Puts the new file in the old one's place, then closes it. Gives 0, or the error.
    int rename_to(const fs::path& file) {
        if (::rename(path_.c_str(), file.c_str()) != 0) return errno;
        path_.clear();
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

bool unfinished_write_name(const std::string& name, const std::string& file_name) {
    if (name.size() != file_name.size() + 1 + unique_letters || !name.starts_with(file_name) ||
        name[file_name.size()] != '.')
        return false;
    return std::all_of(name.end() - unique_letters, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

} // namespace

SettingsRead read_settings(const fs::path& file) {
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0) {
        if (errno == ENOENT) return {};
        return not_read(SettingsRead::State::unreadable, std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(in.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return not_read(SettingsRead::State::unreadable, "not a regular file");
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return not_read(SettingsRead::State::unreadable, std::strerror(errno));
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > longest_file)
            return not_read(SettingsRead::State::not_settings,
                            "longer than " + std::to_string(longest_file / 1024) + " KB");
    }
    if (text.find('\0') != std::string::npos)
        return not_read(SettingsRead::State::not_settings, "not text");
    return {SettingsRead::State::read, SettingsText(text), ""};
}

void write_settings(const fs::path& file, const std::string& text) {
    const fs::path target = written_file(file);
    make_folders(target.parent_path());
    TempFile temp(target);
    int failure = temp.write_and_sync(text);
    if (failure == 0) failure = temp.rename_to(target);
    if (failure != 0) fail(failure, "cannot write " + target.string());
    // The rename itself reaches the disk with the folder; the file is whole either way.
    const Descriptor folder{
        ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0) ::fsync(folder.fd);
}

void remove_unfinished_writes(const fs::path& file) {
    const fs::path target = written_file(file);
    const std::string file_name = target.filename().string();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!unfinished_write_name(name, file_name)) continue;
        const Descriptor stray{
            ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
        struct stat status {};
        if (stray.fd < 0 || ::fstat(stray.fd, &status) != 0 || !S_ISREG(status.st_mode) ||
            std::time(nullptr) - status.st_mtime < fresh_seconds ||
            ::flock(stray.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlink(entry.path().c_str());
    }
}

} // namespace rr
