// The settings file on Windows, with the promises of settings_file.cpp kept by Windows's own
// calls: read without waiting on what is not a file, replaced whole by a new file written
// beside it, flushed and moved over it; a new file is held open alone while it is written,
// so that no other game takes it for one left unfinished.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <system_error>

#include "desktop/settings_file.hpp"

namespace rr {

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything much longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

// The letters after the file's name and a dot that name a new file.
constexpr std::size_t unique_letters = 6;

// A new file younger than this may be one that another game has just made.
constexpr auto fresh = std::chrono::seconds(2);

struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

[[noreturn]] void fail(DWORD error, const std::string& what) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

std::string error_text(DWORD error) {
    return std::system_category().message(static_cast<int>(error));
}

SettingsRead not_read(SettingsRead::State state, std::string reason) {
    return {state, SettingsText{}, std::move(reason)};
}

fs::path written_file(const fs::path& file) {
    std::error_code error;
    fs::path target = fs::weakly_canonical(file, error);
    return error ? file : target;
}

bool unfinished_write_name(const std::wstring& name, const std::wstring& file_name) {
    if (name.size() != file_name.size() + 1 + unique_letters || !name.starts_with(file_name) ||
        name[file_name.size()] != L'.')
        return false;
    return std::all_of(name.end() - unique_letters, name.end(), [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    });
}

// A new file beside `target`, made here and open to no one else.
Handle new_file_beside(const fs::path& target, fs::path& made) {
    static const wchar_t letters[] =
        L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device seed;
    std::mt19937 draw(seed());
    std::uniform_int_distribution<std::size_t> letter(0, std::size(letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = target.filename().wstring() + L".";
        for (std::size_t i = 0; i < unique_letters; ++i) name += letters[letter(draw)];
        made = target.parent_path() / name;
        HANDLE h = CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return {h};
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    fail(GetLastError(), "cannot write " + target.string());
}

} // namespace

SettingsRead read_settings(const fs::path& file) {
    const Handle in{CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (in.h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        return not_read(SettingsRead::State::unreadable, error_text(error));
    }
    if (GetFileType(in.h) != FILE_TYPE_DISK)
        return not_read(SettingsRead::State::unreadable, "not a regular file");
    std::string text;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.h, buffer, sizeof buffer, &got, nullptr))
            return not_read(SettingsRead::State::unreadable, error_text(GetLastError()));
        if (got == 0) break;
        text.append(buffer, got);
        if (text.size() > longest_file)
            return not_read(SettingsRead::State::not_settings,
                            "longer than " + std::to_string(longest_file / 1024) + " KB");
    }
    if (text.find('\0') != std::string::npos)
        return not_read(SettingsRead::State::not_settings, "not text");
    return {SettingsRead::State::read, SettingsText(text), ""};
}

void write_settings(const fs::path& file, const std::string& text) {
    const fs::path target = written_file(file);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error)
        throw std::system_error(error, "cannot create the folder " + target.parent_path().string());
    fs::path temp;
    DWORD failure = 0;
    {
        const Handle out = new_file_beside(target, temp);
        DWORD put = 0;
        if (!WriteFile(out.h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) ||
            put != text.size() || !FlushFileBuffers(out.h))
            failure = GetLastError();
    }
    if (failure == 0 && !MoveFileExW(temp.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = GetLastError();
    if (failure != 0) {
        DeleteFileW(temp.c_str());
        fail(failure, "cannot write " + target.string());
    }
}

void remove_unfinished_writes(const fs::path& file) {
    const fs::path target = written_file(file);
    const std::wstring file_name = target.filename().wstring();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), error)) {
        if (!unfinished_write_name(entry.path().filename().wstring(), file_name) ||
            !entry.is_regular_file(error))
            continue;
        const auto written = entry.last_write_time(error);
        if (error || fs::file_time_type::clock::now() - written < fresh) continue;
        // A game still writing it holds it open alone, and the removal fails.
        DeleteFileW(entry.path().c_str());
    }
}

} // namespace rr
