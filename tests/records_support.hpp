/*
 * Gives the record tests a temporary folder that cleans up after itself, and whole-file reading
 * and writing that keeps every byte as it is.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace rr::test {

// A fresh folder of its own under the system's temporary folder, removed with what it holds.
struct ScratchFolder {
    std::filesystem::path path;

    ScratchFolder() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the finished
        // name is read back from it.
        std::string name = (std::filesystem::temp_directory_path() / "roadrumbler-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = name;
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    // A copy would remove the same folder a second time, while the other one may still be using
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

inline std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, so the text is flushed and the file
// closed when the statement ends.
inline void write_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace rr::test
