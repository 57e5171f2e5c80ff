#include "desktop/records_file.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "desktop/folders.hpp"
#include "desktop/system_file.hpp"
#include "records/records_text.hpp"

namespace rr {

namespace {

// A records file grows by a line of some 40 bytes a race won: 16 MiB is hundreds of
// thousands of races. A larger "records file" is something else, and reading it whole could
// take all the memory there is.
constexpr std::int64_t largest_file = 16 << 20;

// How much of the file's end an added race reads: more than a record's line, even one with
// a long replay name.
constexpr std::int64_t end_read = 1024;

[[noreturn]] void fail(std::error_code error, const std::string& what,
                       const std::filesystem::path& file) {
    throw std::system_error(error, what + " " + file.string());
}

[[noreturn]] void refuse(const std::string& why, const std::filesystem::path& file) {
    throw std::runtime_error("cannot use " + file.string() + ": " + why);
}

// The records file open and locked: shared to read, exclusive to add.
class LockedFile {
  public:
    // Opens without waiting, so that a pipe or a device in the file's place is refused at
    // once instead of blocking, then waits for the lock. Gives no file when `file` is missing
    // and not to be created.
    LockedFile(const std::filesystem::path& file, bool append) : path_(file) {
        std::error_code error =
            file_.open(file, append ? SystemFile::Open::append : SystemFile::Open::read);
        if (error) fail(error, "cannot open", file);
        if (!file_.is_open()) return;
        if (!file_.regular(error)) {
            if (error) fail(error, "cannot read", file);
            refuse("not a regular file", file);
        }
        error = file_.lock(append);
        if (error) fail(error, "cannot lock", file);
        // The size as the lock leaves it: no other game is adding a line now.
        size_ = file_.size(error);
        if (error) fail(error, "cannot read", file);
        if (size_ > largest_file) refuse("larger than a records file can be", file);
    }
    bool exists() const { return file_.is_open(); }
    std::int64_t size() const { return size_; }

    // Reads `count` bytes from `offset`, or all there is up to the size bound.
    std::string read(std::int64_t offset, std::size_t count) const {
        std::error_code error;
        std::string text = file_.read(offset, count, error);
        if (error) fail(error, "cannot read", path_);
        if (text.size() > static_cast<std::size_t>(largest_file))
            refuse("larger than a records file can be", path_);
        return text;
    }

    // Writes `text` at `at`, ending the file after it, and makes it durable; a write cut
    // short is taken back whole.
    void append(const std::string& text, std::int64_t at) {
        if (const std::error_code error = file_.append(text, at))
            fail(error, "cannot write", path_);
    }

  private:
    std::filesystem::path path_;
    SystemFile file_;
    std::int64_t size_ = 0;
};

} // namespace

std::filesystem::path records_path() {
    const std::filesystem::path folder = data_folder();
    if (folder.empty()) throw std::runtime_error(no_records_folder);
    return folder / "records.tsv";
}

void append_record(const std::filesystem::path& file, const Record& record) {
    std::filesystem::create_directories(file.parent_path());
    LockedFile out(file, true);
    // The end of the file, from a line's start: enough to find a half-written last line.
    const std::int64_t from = std::max<std::int64_t>(0, out.size() - end_read);
    std::string end = out.read(from, static_cast<std::size_t>(out.size() - from));
    if (from == 0 || end.find('\n') != std::string::npos) {
        const std::size_t skip = from == 0 ? 0 : end.find('\n') + 1;
        end.resize(skip + kept_length(std::string_view(end).substr(skip)));
    }
    out.append(text_to_append(end, record), from + static_cast<std::int64_t>(end.size()));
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
