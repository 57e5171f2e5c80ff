// The files' system calls on Windows: LockFileEx for the locks, a new file held open alone
// while it is written, and MoveFileExW through to the disk for a whole replacement. Paths
// go to the system as they are, in UTF-16.
#include <windows.h>

#include <random>

#include "desktop/system_file.hpp"

namespace rr {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

HANDLE handle(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

std::intptr_t native(HANDLE h) {
    return reinterpret_cast<std::intptr_t>(h);
}

} // namespace

SystemFile::~SystemFile() {
    if (is_open()) CloseHandle(handle(native_));
}

std::error_code SystemFile::open(const fs::path& file, Open how) {
    const bool append = how == Open::append;
    const DWORD share = how == Open::read_replaceable
                            ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                            : FILE_SHARE_READ | FILE_SHARE_WRITE;
    // To read, a folder opens too (backup semantics), so that it is told as a folder.
    const HANDLE h =
        CreateFileW(file.c_str(), append ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, share,
                    nullptr, append ? OPEN_ALWAYS : OPEN_EXISTING,
                    append ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!append && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) return {};
        return {static_cast<int>(error), std::system_category()};
    }
    native_ = native(h);
    return {};
}

std::string SystemFile::not_regular(std::error_code& error) const {
    switch (GetFileType(handle(native_))) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        return "a pipe";
    default:
        return "a device";
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle(native_), &information)) {
        error = last_error();
        return {};
    }
    return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "a folder" : "";
}

std::error_code SystemFile::lock(bool exclusive) {
    OVERLAPPED whole{};
    if (!LockFileEx(handle(native_), exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, MAXDWORD, MAXDWORD,
                    &whole))
        return last_error();
    return {};
}

std::int64_t SystemFile::size(std::error_code& error) const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle(native_), &size)) error = last_error();
    return size.QuadPart;
}

std::size_t SystemFile::read_some(std::int64_t offset, char* buffer, std::size_t count,
                                  std::error_code& error) const {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(handle(native_), buffer, static_cast<DWORD>(count), &got, &where)) {
        if (GetLastError() != ERROR_HANDLE_EOF) error = last_error();
        return 0;
    }
    return got;
}

std::error_code SystemFile::append(const std::string& text, std::int64_t size) {
    const HANDLE h = handle(native_);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    DWORD put = 0;
    if (SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h) &&
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) &&
        put == text.size() && FlushFileBuffers(h))
        return {};
    // A write that takes less than all sets no error: it is a full disk all the same.
    const DWORD error =
        put != text.size() && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
    SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    return {static_cast<int>(error), std::system_category()};
}

NewFile::NewFile(const fs::path& target) : target_(target) {
    static const wchar_t letters[] =
        L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device seed;
    std::mt19937 draw(seed());
    std::uniform_int_distribution<std::size_t> letter(0, std::size(letters) - 2);
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = target.filename().wstring() + L".";
        for (std::size_t i = 0; i < unique_letters; ++i) name += letters[letter(draw)];
        const fs::path made = target.parent_path() / name;
        const HANDLE h = CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            path_ = made;
            native_ = native(h);
            return;
        }
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS) break;
    }
    error_ = {static_cast<int>(error), std::system_category()};
}

NewFile::~NewFile() {
    if (native_ != -1) CloseHandle(handle(native_));
    if (!path_.empty()) DeleteFileW(path_.c_str());
}

std::error_code NewFile::write_and_sync(const std::string& text) {
    DWORD put = 0;
    if (!WriteFile(handle(native_), text.data(), static_cast<DWORD>(text.size()), &put, nullptr) ||
        put != text.size() || !FlushFileBuffers(handle(native_)))
        return last_error();
    return {};
}

std::error_code NewFile::replace_target() {
    // Closed first: Windows moves no file that is open without sharing.
    CloseHandle(handle(native_));
    native_ = -1;
    if (!MoveFileExW(path_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return last_error();
    path_.clear();
    return {};
}

// Windows has no such signal: a write over a quota fails with ERROR_DISK_FULL.
void fail_writes_over_the_size_limit() {}

std::error_code make_folders(const fs::path& folder, fs::path& failed) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) failed = folder;
    return error;
}

void remove_if_abandoned(const fs::directory_entry& stray, std::chrono::seconds fresh) {
    std::error_code error;
    if (!stray.is_regular_file(error)) return;
    const auto written = stray.last_write_time(error);
    if (error || fs::file_time_type::clock::now() - written < fresh) return;
    // A game still writing it holds it open alone, and the removal fails.
    DeleteFileW(stray.path().c_str());
}

} // namespace rr
