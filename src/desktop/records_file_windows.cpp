// The records file on Windows, with the promises of records_file.cpp kept by Windows's own
// calls: only a regular file within the size bound, locked while it is read or added to, and
// a line cut short by a full disk taken back.
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "desktop/folders.hpp"
#include "desktop/records_file.hpp"
#include "records/records_text.hpp"

namespace rr {

namespace {

// As records_file.cpp: hundreds of thousands of races; a larger file is something else.
constexpr LONGLONG largest_file = 16 << 20;

[[noreturn]] void throw_last_error(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            what + " " + file.string());
}

[[noreturn]] void refuse(const std::string& why, const std::filesystem::path& file) {
    throw std::runtime_error("cannot use " + file.string() + ": " + why);
}

// The records file open and locked. Its system calls are all in this class.
class LockedFile {
  public:
    // Locked shared to read, alone to add; no file when `file` is missing and not to be made.
    LockedFile(const std::filesystem::path& file, bool append) : file_(file) {
        h_ = CreateFileW(file.c_str(), append ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         append ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h_ == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (!append && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) return;
            throw_last_error("cannot open", file);
        }
        if (GetFileType(h_) != FILE_TYPE_DISK) refuse("not a regular file", file);
        OVERLAPPED whole{};
        if (!LockFileEx(h_, append ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, MAXDWORD, MAXDWORD, &whole))
            throw_last_error("cannot lock", file);
        // The size as the lock leaves it: no other game is adding a line now.
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(h_, &size)) throw_last_error("cannot read", file);
        if (size.QuadPart > largest_file) refuse("larger than a records file can be", file);
        size_ = size.QuadPart;
    }
    ~LockedFile() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool exists() const { return h_ != INVALID_HANDLE_VALUE; }
    LONGLONG size() const { return size_; }

    // Reads `count` bytes from `offset`, or all there is up to the size bound.
    std::string read(LONGLONG offset, std::size_t count) const {
        std::string text;
        char buffer[65536];
        while (text.size() < count) {
            const LONGLONG at = offset + static_cast<LONGLONG>(text.size());
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(at);
            where.OffsetHigh = static_cast<DWORD>(at >> 32);
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min(sizeof buffer, count - text.size()));
            if (!ReadFile(h_, buffer, want, &got, &where)) {
                if (GetLastError() == ERROR_HANDLE_EOF) break;
                throw_last_error("cannot read", file_);
            }
            if (got == 0) break;
            text.append(buffer, got);
            if (text.size() > static_cast<std::size_t>(largest_file))
                refuse("larger than a records file can be", file_);
        }
        return text;
    }

    // Adds `text` at the end and makes it durable; a write cut short is taken back.
    void append(const std::string& text) {
        LARGE_INTEGER end{};
        end.QuadPart = size_;
        DWORD put = 0;
        if (!SetFilePointerEx(h_, end, nullptr, FILE_BEGIN) ||
            !WriteFile(h_, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) ||
            put != text.size() || !FlushFileBuffers(h_)) {
            const DWORD error =
                put != text.size() && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
            SetFilePointerEx(h_, end, nullptr, FILE_BEGIN);
            SetEndOfFile(h_);
            throw std::system_error(static_cast<int>(error), std::system_category(),
                                    "cannot write " + file_.string());
        }
    }

  private:
    std::filesystem::path file_;
    HANDLE h_ = INVALID_HANDLE_VALUE;
    LONGLONG size_ = 0;
};

} // namespace

std::filesystem::path records_path() {
    const std::filesystem::path folder = data_folder();
    if (folder.empty()) throw std::runtime_error("no folder to keep the records in");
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
