// The files' system calls on POSIX systems: flock(2) for the locks, and rename(2) with
// fsync(2) of the file and its folder for a whole replacement.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "desktop/system_file.hpp"

namespace rr {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

int descriptor(std::intptr_t native) {
    return static_cast<int>(native);
}

// A file descriptor closed when it goes out of scope, and its lock with it.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

SystemFile::~SystemFile() {
    if (is_open()) ::close(descriptor(native_));
}

std::error_code SystemFile::open(const fs::path& file, Open how) {
    const int flags = how == Open::append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY;
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ENOENT && how != Open::append) return {};
        return last_error();
    }
    native_ = fd;
    return {};
}

std::string SystemFile::not_regular(std::error_code& error) const {
    struct stat status {};
    if (::fstat(descriptor(native_), &status) != 0) {
        error = last_error();
        return {};
    }
    if (S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return "a folder";
    if (S_ISFIFO(status.st_mode)) return "a pipe";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    return "a device";
}

std::error_code SystemFile::lock(bool exclusive) {
    if (::flock(descriptor(native_), exclusive ? LOCK_EX : LOCK_SH) != 0) return last_error();
    return {};
}

std::int64_t SystemFile::size(std::error_code& error) const {
    struct stat status {};
    if (::fstat(descriptor(native_), &status) != 0) error = last_error();
    return status.st_size;
}

std::size_t SystemFile::read_some(std::int64_t offset, char* buffer, std::size_t count,
                                  std::error_code& error) const {
    for (;;) {
        const ssize_t n = ::pread(descriptor(native_), buffer, count, offset);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) {
            error = last_error();
            return 0;
        }
    }
}

std::error_code SystemFile::append(const std::string& text, std::int64_t size) {
    fail_writes_over_the_size_limit();
    const int fd = descriptor(native_);
    int error = 0;
    std::error_code status;
    if (this->size(status) > size) {
        while (::ftruncate(fd, size) != 0)
            if (errno != EINTR) return last_error();
    }
    if (status) return status;
    for (std::size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing sets no errno: it is a full disk all the same.
        if (n <= 0)
            error = n == 0 ? ENOSPC : errno;
        else
            done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) return {};
    while (::ftruncate(fd, size) != 0 && errno == EINTR) {
    }
    return {error, std::generic_category()};
}

NewFile::NewFile(const fs::path& target) : target_(target) {
    fail_writes_over_the_size_limit();
    std::string name = target.string() + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error_ = last_error();
        return;
    }
    path_ = name;
    native_ = fd;
    ::flock(fd, LOCK_EX);
    // mkostemp makes it private; a file the player shared, or made executable, stays so
    // (its permissions only: never a set-user-ID bit on what the game wrote).
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        ::fchmod(fd, status.st_mode & 0777);
}

NewFile::~NewFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (native_ != -1) ::close(descriptor(native_));
}

std::error_code NewFile::write_and_sync(const std::string& text) {
    const int fd = descriptor(native_);
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return last_error();
        done += static_cast<std::size_t>(put);
    }
    if (::fsync(fd) != 0) return last_error();
    return {};
}

std::error_code NewFile::replace_target() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) return last_error();
    path_.clear();
    const int fd = descriptor(native_);
    native_ = -1;
    if (::close(fd) != 0) return last_error();
    // The rename itself reaches the disk with the folder; the file is whole either way.
    const Descriptor folder{
        ::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0) ::fsync(folder.fd);
    return {};
}

void fail_writes_over_the_size_limit() {
    ::signal(SIGXFSZ, SIG_IGN);
}

std::error_code make_folders(const fs::path& folder, fs::path& failed) {
    struct stat status {};
    if (folder.empty() || ::stat(folder.c_str(), &status) == 0) return {};
    if (folder.has_parent_path() && folder.parent_path() != folder)
        if (const std::error_code error = make_folders(folder.parent_path(), failed)) return error;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        failed = folder;
        return last_error();
    }
    return {};
}

void remove_if_abandoned(const fs::directory_entry& stray, std::chrono::seconds fresh) {
    const Descriptor file{
        ::open(stray.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    struct stat status {};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        std::time(nullptr) - status.st_mtime < fresh.count() ||
        ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
        return;
    ::unlink(stray.path().c_str());
}

} // namespace rr
