#include "desktop/records_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "desktop/folders.hpp"
#include "records/records_text.hpp"

namespace rr {

namespace {

[[noreturn]] void throw_errno(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

// A file descriptor closed when it goes out of scope, and its lock with it.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::filesystem::path records_path() {
    const std::filesystem::path folder = data_folder();
    if (folder.empty()) throw std::runtime_error("no home folder to keep the records in");
    return folder / "records.tsv";
}

void append_record(const std::filesystem::path& file, const Record& record) {
    std::filesystem::create_directories(file.parent_path());
    const Descriptor out{::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
    if (out.fd < 0) throw_errno("cannot open", file);
    if (::flock(out.fd, LOCK_EX) != 0) throw_errno("cannot lock", file);
    struct stat status {};
    if (::fstat(out.fd, &status) != 0) throw_errno("cannot read", file);
    std::string last;
    if (status.st_size > 0) {
        last.resize(1);
        if (::pread(out.fd, last.data(), 1, status.st_size - 1) != 1)
            throw_errno("cannot read", file);
    }
    const std::string text = text_to_append(last, record);
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(out.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw_errno("cannot write", file);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(out.fd) != 0) throw_errno("cannot write", file);
}

std::vector<Record> read_records(const std::filesystem::path& file, std::ostream& complaints) {
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) {
        if (errno == ENOENT) return {};
        throw_errno("cannot open", file);
    }
    if (::flock(in.fd, LOCK_SH) != 0) throw_errno("cannot lock", file);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw_errno("cannot read", file);
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return parse_records(text, [&](std::size_t line) {
        complaints << "roadrumbler: " << file.string() << ":" << line
                   << ": damaged record skipped\n";
    });
}

} // namespace rr
