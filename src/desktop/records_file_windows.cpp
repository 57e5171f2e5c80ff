// The records file on Windows: the same file and the same promises as records_file.cpp,
// with Windows's own file locking, in %APPDATA%\roadrumbler.
#include <windows.h>

#include <shlobj.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "desktop/records_file.hpp"
#include "records/records_text.hpp"

namespace rr {

namespace {

[[noreturn]] void throw_last_error(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            what + " " + file.string());
}

// A file handle closed when it goes out of scope, and its lock with it.
struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

// Locks the whole file, shared or alone, waiting for another game's lock to go.
bool lock(HANDLE h, DWORD how) {
    OVERLAPPED from{};
    return LockFileEx(h, how, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

std::filesystem::path app_data_folder() {
    if (const wchar_t* data = _wgetenv(L"APPDATA"); data != nullptr && *data != L'\0') return data;
    PWSTR known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) {
        std::filesystem::path folder = known;
        CoTaskMemFree(known);
        return folder;
    }
    CoTaskMemFree(known);
    throw std::runtime_error("no application data folder to keep the records in");
}

} // namespace

std::filesystem::path records_path() {
    return app_data_folder() / "roadrumbler" / "records.tsv";
}

void append_record(const std::filesystem::path& file, const Record& record) {
    std::filesystem::create_directories(file.parent_path());
    const Handle out{CreateFileW(file.c_str(), FILE_APPEND_DATA | GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (out.h == INVALID_HANDLE_VALUE) throw_last_error("cannot open", file);
    if (!lock(out.h, LOCKFILE_EXCLUSIVE_LOCK)) throw_last_error("cannot lock", file);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(out.h, &size)) throw_last_error("cannot read", file);
    std::string last;
    if (size.QuadPart > 0) {
        last.resize(1);
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(size.QuadPart - 1);
        at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
        DWORD got = 0;
        if (!ReadFile(out.h, last.data(), 1, &got, &at) || got != 1)
            throw_last_error("cannot read", file);
    }
    const std::string text = text_to_append(last, record);
    DWORD put = 0;
    if (!WriteFile(out.h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) ||
        put != text.size())
        throw_last_error("cannot write", file);
    if (!FlushFileBuffers(out.h)) throw_last_error("cannot write", file);
}

std::vector<Record> read_records(const std::filesystem::path& file, std::ostream& complaints) {
    const Handle in{CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (in.h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        throw_last_error("cannot open", file);
    }
    if (!lock(in.h, 0)) throw_last_error("cannot lock", file);
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.h, buffer, sizeof buffer, &got, nullptr))
            throw_last_error("cannot read", file);
        if (got == 0) break;
        text.append(buffer, got);
    }
    return parse_records(text, [&](std::size_t line) {
        complaints << "roadrumbler: " << file.string() << ":" << line
                   << ": damaged record skipped\n";
    });
}

} // namespace rr
