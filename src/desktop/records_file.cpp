#include "desktop/records_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "desktop/folders.hpp"
#include "records/records_text.hpp"

namespace rr {

namespace {

// A records file grows by a line of some 40 bytes a race won: 16 MiB is hundreds of
// thousands of races. A larger "records file" is something else, and reading it whole could
// take all the memory there is.
constexpr off_t largest_file = 16 << 20;

[[noreturn]] void throw_errno(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

[[noreturn]] void refuse(const std::string& why, const std::filesystem::path& file) {
    throw std::runtime_error("cannot use " + file.string() + ": " + why);
}

// A file descriptor closed when it goes out of scope, and its lock with it.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The records file open and locked. Its system calls are all in this class.
class LockedFile {
  public:
    // Opens without waiting, so that a pipe or a device in the file's place is refused at
    // once instead of blocking, then waits for the lock: shared to read, exclusive to add.
    // Gives no file when `file` is missing and not to be created.
    LockedFile(const std::filesystem::path& file, bool append) : file_(file) {
        const int flags = append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY;
        fd_.fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_.fd < 0) {
            if (errno == ENOENT && !append) return;
            throw_errno("cannot open", file);
        }
        struct stat status {};
        if (::fstat(fd_.fd, &status) != 0) throw_errno("cannot read", file);
        if (!S_ISREG(status.st_mode)) refuse("not a regular file", file);
        if (::flock(fd_.fd, append ? LOCK_EX : LOCK_SH) != 0) throw_errno("cannot lock", file);
        // The size as the lock leaves it: no other game is adding a line now.
        if (::fstat(fd_.fd, &status) != 0) throw_errno("cannot read", file);
        if (status.st_size > largest_file) refuse("larger than a records file can be", file);
        size_ = status.st_size;
    }
    bool exists() const { return fd_.fd >= 0; }
    off_t size() const { return size_; }

    // Reads `count` bytes from `offset`, or all there is up to the size bound.
    std::string read(off_t offset, std::size_t count) const {
        std::string text;
        char buffer[65536];
        while (text.size() < count) {
            const ssize_t n = ::pread(fd_.fd, buffer, std::min(sizeof buffer, count - text.size()),
                                      offset + static_cast<off_t>(text.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw_errno("cannot read", file_);
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > static_cast<std::size_t>(largest_file))
                refuse("larger than a records file can be", file_);
        }
        return text;
    }

    // Adds `text` at the end and makes it durable. A write cut short (a full disk, a file size
    // limit) is taken back, the file cut to the size it had, so no part of a line stays.
    void append(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fd_.fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A write that takes nothing sets no errno: it is a full disk all the same.
            if (n <= 0) take_back(n == 0 ? ENOSPC : errno);
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(fd_.fd) != 0) take_back(errno);
    }

  private:
    [[noreturn]] void take_back(int error) {
        while (::ftruncate(fd_.fd, size_) != 0 && errno == EINTR) {
        }
        throw std::system_error(error, std::generic_category(), "cannot write " + file_.string());
    }

    std::filesystem::path file_;
    Descriptor fd_;
    off_t size_ = 0;
};

} // namespace

std::filesystem::path records_path() {
    const std::filesystem::path folder = data_folder();
    if (folder.empty()) throw std::runtime_error("no home folder to keep the records in");
    return folder / "records.tsv";
}

void append_record(const std::filesystem::path& file, const Record& record) {
    std::filesystem::create_directories(file.parent_path());
    LockedFile out(file, true);
    const std::string last = out.size() > 0 ? out.read(out.size() - 1, 1) : std::string();
    out.append(text_to_append(last, record));
}

std::vector<Record> read_records(const std::filesystem::path& file, std::ostream& complaints) {
    const LockedFile in(file, false);
    if (!in.exists()) return {};
    const std::string where = "roadrumbler: " + file.string();
    std::size_t damaged = 0;
    auto records = parse_records(
        in.read(0, static_cast<std::size_t>(largest_file) + 1), [&](std::size_t line) {
            if (++damaged <= damaged_lines_told)
                complaints << where << ":" << line << ": damaged record skipped\n";
        });
    if (damaged > damaged_lines_told)
        complaints << where << ": " << damaged - damaged_lines_told
                   << " more damaged records skipped\n";
    return records;
}

} // namespace rr
