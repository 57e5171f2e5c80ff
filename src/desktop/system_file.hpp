#pragma once

// The system calls under the records file and the settings file, POSIX's in
// system_file_posix.cpp or Windows's in system_file_windows.cpp. Errors are given as the
// system's own codes, never thrown: what the player is told is the files' own business.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace rr {

// A file open through the system's calls; closed, and its lock let go, when it goes out of
// scope.
class SystemFile {
  public:
    enum class Open {
        read,             // to read it
        read_replaceable, // to read it while another game may put a new file in its place
        append,           // to read it and add at its end; made when missing
    };

    SystemFile() = default;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;
    ~SystemFile();

    // Opens without waiting, so that a pipe or a device in the file's place does not block.
    // Leaves it closed, with no error, when `file` is missing and not to be made.
    std::error_code open(const std::filesystem::path& file, Open how);
    bool is_open() const { return native_ != -1; }

    // What it is when it is not a regular file, in a word or two ("a folder", "a pipe", "a
    // device"); empty when it is one, or when `error` says why it could not be told.
    std::string not_regular(std::error_code& error) const;
    // Whether it is a regular file: not a device, a pipe or a folder.
    bool regular(std::error_code& error) const { return not_regular(error).empty() && !error; }

    // Waits for the lock on the whole file: shared, or exclusive to add to it.
    std::error_code lock(bool exclusive);

    std::int64_t size(std::error_code& error) const;

    // Reads up to `count` bytes from `offset` into `buffer`: 0 at the end of the file.
    std::size_t read_some(std::int64_t offset, char* buffer, std::size_t count,
                          std::error_code& error) const;

    // Reads `count` bytes from `offset`, or as many as there are.
    std::string read(std::int64_t offset, std::size_t count, std::error_code& error) const {
        std::string text;
        char buffer[65536];
        while (text.size() < count) {
            const std::size_t got =
                read_some(offset + static_cast<std::int64_t>(text.size()), buffer,
                          std::min(sizeof buffer, count - text.size()), error);
            if (error || got == 0) break;
            text.append(buffer, got);
        }
        return text;
    }

    // Writes `text` at `size`, the file's end or before it, ending the file after it, and
    // makes it durable. A write cut short (a full disk, a file size limit) is taken back: the
    // file is cut to `size`, so that no part of the text stays.
    std::error_code append(const std::string& text, std::int64_t size);

  private:
    std::intptr_t native_ = -1; // the descriptor or the handle; -1 for none
};

// A new file beside `target`, named as target's name, a dot and six letters or digits, held
// by this game alone while it is written so that no other game takes it for one left
// unfinished; removed when it goes out of scope unless it took target's place. On POSIX it
// has target's permissions when target is there, so that a rewrite leaves them as they were.
class NewFile {
  public:
    // The letters or digits after the target's name and a dot.
    static constexpr std::size_t unique_letters = 6;

    explicit NewFile(const std::filesystem::path& target);
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Why the file could not be made; none when it was.
    std::error_code error() const { return error_; }

    // Writes the text and waits until it is on the disk.
    std::error_code write_and_sync(const std::string& text);

    // Puts the file in target's place, closed, the move itself as durable as the system
    // makes it.
    std::error_code replace_target();

  private:
    std::filesystem::path target_;
    std::filesystem::path path_; // empty once it took the target's place
    std::intptr_t native_ = -1;
    std::error_code error_;
};

// Lets a write over the process's file size limit fail as a full disk does, instead of the
// system ending the process (SIGXFSZ): every writer of the player's files calls it first.
void fail_writes_over_the_size_limit();

// Makes `folder` and those above it that are missing, private to the user where the system
// has such a thing. On an error, `failed` is the folder that could not be made.
std::error_code make_folders(const std::filesystem::path& folder, std::filesystem::path& failed);

// Removes `stray`, a new file that a write left unfinished, when it is a regular file older
// than `fresh` that no game is writing now.
void remove_if_abandoned(const std::filesystem::directory_entry& stray, std::chrono::seconds fresh);

} // namespace rr
