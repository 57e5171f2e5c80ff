#include "desktop/replay_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "desktop/records_file.hpp"
#include "hosts/common/replay_file.hpp"

namespace rr {

namespace {

constexpr const char* extension = ".replay";

[[noreturn]] void throw_errno(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

const char* outcome_name(ReplayOutcome outcome) {
    switch (outcome) {
    case ReplayOutcome::won:
        return "won";
    case ReplayOutcome::lost:
        return "lost";
    case ReplayOutcome::abandoned:
        break;
    }
    return "abandoned";
}

void write_whole(int fd, const std::vector<std::uint8_t>& bytes,
                 const std::filesystem::path& file) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw_errno("cannot write", file);
        done += static_cast<std::size_t>(n);
    }
}

// Of the replays of races not won, all but the newest kept_other_replays; the names sort
// by time.
void drop_old_replays(const std::filesystem::path& folder) {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(extension) && name.find("-won") == std::string::npos)
            others.push_back(name);
    }
    if (others.size() <= kept_other_replays) return;
    std::sort(others.begin(), others.end());
    for (std::size_t i = 0; i + kept_other_replays < others.size(); ++i)
        std::filesystem::remove(folder / others[i]);
}

} // namespace

std::filesystem::path replays_folder() {
    return records_path().parent_path() / "replays";
}

std::string save_replay(const std::filesystem::path& folder, const Replay& replay,
                        std::time_t when) {
    std::filesystem::create_directories(folder);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

    const std::filesystem::path temporary =
        folder / (".new-" + std::to_string(::getpid()) + extension);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw_errno("cannot write", temporary);
    try {
        write_whole(fd, encode_replay(replay), temporary);
        if (::fsync(fd) != 0) throw_errno("cannot write", temporary);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    // link() never replaces a file: two games keeping a race in the same second both keep it.
    std::string name;
    for (int n = 1;; ++n) {
        char numbered[96];
        if (n == 1)
            std::snprintf(numbered, sizeof numbered, "%s-%s%s", stamp, outcome_name(replay.outcome),
                          extension);
        else
            std::snprintf(numbered, sizeof numbered, "%s-%d-%s%s", stamp, n,
                          outcome_name(replay.outcome), extension);
        name = numbered;
        if (::link(temporary.c_str(), (folder / name).c_str()) == 0) break;
        if (errno != EEXIST || n == 100) {
            const int error = errno;
            ::unlink(temporary.c_str());
            errno = error;
            throw_errno("cannot write", folder / name);
        }
    }
    ::unlink(temporary.c_str());
    if (replay.outcome != ReplayOutcome::won) drop_old_replays(folder);
    return name;
}

Replay read_replay_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError("cannot read " + file.string() + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes(max_replay_bytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) throw ReplayError("cannot read " + file.string());
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return decode_replay(bytes);
}

} // namespace rr
