#include "desktop/replay_files.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "desktop/records_file.hpp"
#include "desktop/system_file.hpp"
#include "replays/replay_file.hpp"

namespace rr {

namespace {

constexpr std::string_view extension = ".replay";
// The temporary files of replays being written: ".new-" and digits.
constexpr std::string_view temporary_prefix = ".new-";
// A temporary file this old is one a game left when it was killed while writing.
constexpr auto abandoned_after = std::chrono::hours(24);

[[noreturn]] void throw_errno(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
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
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        errno = error;
        throw_errno("cannot write", file);
    }
}

bool digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Where a name the game gives the replay of a race of one of `outcomes` sorts among the
// others: its time stamp and its number in that second ("20261224-193005-2-lost.replay": 2).
// Nothing for any other name, one the player chose or a temporary file.
std::optional<std::pair<std::string, int>>
game_replay_order(std::string_view name, std::initializer_list<std::string_view> outcomes) {
    for (const std::string_view outcome : outcomes) {
        const std::string ending = std::string(outcome) + std::string(extension);
        if (!name.ends_with(ending)) continue;
        name.remove_suffix(ending.size());
        if (name.size() < 15 || name[8] != '-' || !digits(name.substr(0, 8)) ||
            !digits(name.substr(9, 6)))
            return std::nullopt;
        const std::string stamp(name.substr(0, 15));
        if (name.size() == 15) return std::pair{stamp, 1};
        const std::string_view number = name.substr(15);
        if (number.size() < 2 || number.size() > 4 || number[0] != '-' || number[1] == '0' ||
            !digits(number.substr(1)))
            return std::nullopt;
        const int n = std::stoi(std::string(number.substr(1)));
        if (n < 2 || n > 100) return std::nullopt;
        return std::pair{stamp, n};
    }
    return std::nullopt;
}

} // namespace

bool won_replay_name(std::string_view name) {
    return game_replay_order(name, {"-won"}).has_value();
}

namespace {

// Of the replays of races not won, all but the newest kept_other_replays: only files of
// the names the game gives them, so that a file another game is writing, a copy the player
// named and anything that is not a file stay. What cannot be removed is left, and the rest
// go all the same.
void drop_old_replays(const std::filesystem::path& folder) {
    std::vector<std::pair<std::pair<std::string, int>, std::filesystem::path>> others;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code type_error;
        if (!entry.is_regular_file(type_error) || entry.is_symlink(type_error)) continue;
        if (const auto order =
                game_replay_order(entry.path().filename().string(), {"-lost", "-abandoned"}))
            others.emplace_back(*order, entry.path());
    }
    if (others.size() <= kept_other_replays) return;
    std::sort(others.begin(), others.end());
    for (std::size_t i = 0; i + kept_other_replays < others.size(); ++i)
        std::filesystem::remove(others[i].second, error);
}

} // namespace

std::filesystem::path replays_folder() {
    return records_path().parent_path() / "replays";
}

void remove_abandoned_replay_writes(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(temporary_prefix) && name.ends_with(extension) &&
            digits(std::string_view(name).substr(
                temporary_prefix.size(), name.size() - temporary_prefix.size() - extension.size())))
            remove_if_abandoned(entry, abandoned_after);
    }
}

std::string save_replay(const std::filesystem::path& folder, const Replay& replay,
                        std::time_t when) {
    std::filesystem::create_directories(folder);
    remove_abandoned_replay_writes(folder);
    fail_writes_over_the_size_limit();
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

    // A temporary name of this write's own, so that two games never share one.
    const std::filesystem::path temporary =
        folder / (std::string(temporary_prefix) + std::to_string(std::random_device()()) +
                  std::string(extension));
    write_flushed(temporary, encode_replay(replay));
    // A hard link never replaces a file: two games keeping a race in the same second both
    // keep it.
    std::string name;
    for (int n = 1;; ++n) {
        char numbered[96];
        if (n == 1)
            std::snprintf(numbered, sizeof numbered, "%s-%s%s", stamp, outcome_name(replay.outcome),
                          extension.data());
        else
            std::snprintf(numbered, sizeof numbered, "%s-%d-%s%s", stamp, n,
                          outcome_name(replay.outcome), extension.data());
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
    const std::string cannot = "cannot read " + file.string() + ": ";
    // Opened without waiting, and refused unread when it is no file: a pipe or a terminal
    // would block the reader for good.
    SystemFile in;
    std::error_code error = in.open(file, SystemFile::Open::read_replaceable);
    if (!error && !in.is_open()) error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error) throw ReplayError(cannot + error.message());
    const std::string kind = in.not_regular(error);
    if (error) throw ReplayError(cannot + error.message());
    if (!kind.empty()) throw ReplayError(cannot + "it is " + kind + ", not a file");
    const std::string text = in.read(0, max_replay_bytes + 1, error);
    if (error) throw ReplayError(cannot + error.message());
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return decode_replay(bytes);
}

} // namespace rr
