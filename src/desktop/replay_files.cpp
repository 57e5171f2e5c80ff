#include "desktop/replay_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "desktop/records_file.hpp"
#include "replays/replay_file.hpp"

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

// Writes the bytes to a new file, flushed to the disk.
void write_flushed(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
    std::FILE* out = ::_wfopen(file.c_str(), L"wb");
#else
    std::FILE* out = std::fopen(file.c_str(), "wb");
#endif
    if (out == nullptr) throw_errno("cannot write", file);
    bool whole =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
#ifdef _WIN32
    whole = whole && ::_commit(::_fileno(out)) == 0;
#else
    whole = whole && ::fsync(::fileno(out)) == 0;
#endif
    const int error = errno;
    if (std::fclose(out) != 0) whole = false;
    if (!whole) {
        std::filesystem::remove(file);
        errno = error;
        throw_errno("cannot write", file);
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

    // A temporary name of this write's own, so that two games never share one.
    const std::filesystem::path temporary =
        folder / (".new-" + std::to_string(std::random_device()()) + extension);
    write_flushed(temporary, encode_replay(replay));
    // A hard link never replaces a file: two games keeping a race in the same second both
    // keep it.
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
        std::error_code error;
        std::filesystem::create_hard_link(temporary, folder / name, error);
        if (!error) break;
        if (error != std::errc::file_exists || n == 100) {
            std::filesystem::remove(temporary);
            throw std::system_error(error, "cannot write " + (folder / name).string());
        }
    }
    std::filesystem::remove(temporary);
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
