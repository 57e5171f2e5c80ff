#include "desktop/records_file.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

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

// A whole number of `min_digits` to `max_digits` digits, nothing else.
std::optional<int> parse_digits(std::string_view text, std::size_t min_digits,
                                std::size_t max_digits) {
    if (text.size() < min_digits || text.size() > max_digits) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' ||
        text[0] == '+')
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> parse_time(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.size() - colon != 6 || text[colon + 3] != '.')
        return std::nullopt;
    const auto minutes = parse_digits(text.substr(0, colon), 1, 6);
    const auto seconds = parse_digits(text.substr(colon + 1, 2), 2, 2);
    const auto hundredths = parse_digits(text.substr(colon + 4, 2), 2, 2);
    if (!minutes || !seconds || !hundredths || *seconds >= 60) return std::nullopt;
    return std::pair{*minutes, *seconds * 100 + *hundredths};
}

bool is_date(std::string_view text) {
    constexpr std::string_view pattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

std::filesystem::path home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir[0] == '/')
        return user->pw_dir;
    throw std::runtime_error("no home folder to keep the records in");
}

} // namespace

std::string time_text(const Record& record) {
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%02d.%02d", record.hundredths / 100,
                  record.hundredths % 100);
    return std::to_string(record.minutes) + ":" + seconds;
}

std::string record_line(const Record& record) {
    return time_text(record) + "\t" + record.date + "\t" + std::to_string(record.speed) + "\t" +
           std::to_string(record.hits);
}

std::optional<Record> parse_record_line(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() != 4) return std::nullopt;
    const auto time = parse_time(fields[0]);
    const auto speed = parse_digits(fields[2], 1, 2);
    const auto hits = parse_digits(fields[3], 1, 2);
    if (!time || !is_date(fields[1]) || !speed || !hits) return std::nullopt;
    return Record{time->first, time->second, std::string(fields[1]), *speed, *hits};
}

std::filesystem::path records_path() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path base = data != nullptr && *data == '/'
                                           ? std::filesystem::path(data)
                                           : home_folder() / ".local" / "share";
    return base / "roadrumbler" / "records.tsv";
}

void append_record(const std::filesystem::path& file, const Record& record) {
    std::filesystem::create_directories(file.parent_path());
    const Descriptor out{::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
    if (out.fd < 0) throw_errno("cannot open", file);
    if (::flock(out.fd, LOCK_EX) != 0) throw_errno("cannot lock", file);
    struct stat status {};
    if (::fstat(out.fd, &status) != 0) throw_errno("cannot read", file);
    // A new file gets the header; a line cut short by a crash is ended, so that it alone
    // stays damaged and this one starts on a line of its own.
    std::string text;
    if (status.st_size == 0) {
        text.append(records_header).append(1, '\n');
    } else {
        char last = '\n';
        if (::pread(out.fd, &last, 1, status.st_size - 1) != 1) throw_errno("cannot read", file);
        if (last != '\n') text.push_back('\n');
    }
    text.append(record_line(record)).append(1, '\n');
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
    std::vector<Record> records;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        ++number;
        if (number == 1 && line == records_header) continue;
        if (auto record = parse_record_line(line)) {
            records.push_back(std::move(*record));
        } else {
            complaints << "roadrumbler: " << file.string() << ":" << number
                       << ": damaged record skipped\n";
        }
    }
    return records;
}

} // namespace rr
