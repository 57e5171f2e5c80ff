#include "web/page_records.hpp"

#include <emscripten.h>
#include <emscripten/console.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/records_merge.hpp"
#include "records/records_table.hpp"
#include "records/records_text.hpp"
#include "web/page_replays.hpp"

// The page's side, in page_records.js.
extern "C" {
void rr_records_init(int bound);
int rr_records_read();
void rr_records_copy(char* out, int size);
int rr_records_tail();
int rr_records_append(const char* text);
void rr_records_show(const char* table);
void rr_records_note(int about, const char* line);
void rr_records_download(const char* text);
}

namespace {

// Characters of stored text read at most: 32,000 races and more, and far below what the
// module's memory holds.
constexpr int records_bound = 1 << 20;

enum Note { reading, saving, importing };

void note(Note about, const std::string& line) {
    rr_records_note(about, line.c_str());
}

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The text the page has waiting, `size` bytes of UTF-8.
std::string copied(int size) {
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    rr_records_copy(text.data(), size + 1);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::optional<std::string> stored_records() {
    const int size = rr_records_read();
    if (size < 0) return std::nullopt;
    return copied(size);
}

// The races kept, the damaged lines told once a visit, on the page and in the console.
std::optional<std::vector<rr::Record>> kept_records() {
    const auto text = stored_records();
    if (!text) return std::nullopt;
    std::size_t damaged = 0, first = 0;
    auto records = rr::parse_records(*text, [&](std::size_t line) {
        if (damaged++ == 0) first = line;
    });
    static bool told = false;
    if (damaged > 0 && !told) {
        told = true;
        std::string line = "roadrumbler: local storage: records line " + std::to_string(first);
        if (damaged > 1) line += " and " + std::to_string(damaged - 1) + " more";
        emscripten_console_warn(
            (line + (damaged > 1 ? ": damaged records skipped" : ": damaged record skipped"))
                .c_str());
        note(reading, plural(damaged, "damaged line", "damaged lines") +
                          " of the stored records skipped: they stay stored as they were.");
    }
    return records;
}

void show() {
    auto records = kept_records();
    if (!records) {
        note(reading, "The browser keeps nothing for this page: races won are not kept.");
        return;
    }
    const auto best = rr::best_records(std::move(*records), 5);
    rr_records_show(rr::records_table(best).c_str());
    rr::show_replay_buttons(best);
}

// Why a text could not be added, or nothing.
const char* append_failure(const std::string& text) {
    switch (rr_records_append(text.c_str())) {
    case 0:
        return nullptr;
    case 1:
        return "the browser's storage for this page is full";
    default:
        return "the browser keeps nothing for this page";
    }
}

// What text_to_append needs to know of the stored records: their last character.
std::string_view tail(int end) {
    switch (end) {
    case 0:
        return "";
    case 1:
        return "\n";
    default:
        return "-";
    }
}

} // namespace

extern "C" {

// Export: the races kept, as the desktop's records file.
EMSCRIPTEN_KEEPALIVE void rr_page_export() {
    const auto records = kept_records();
    if (!records) return;
    std::string text;
    text.append(rr::records_header).append(1, '\n');
    for (const rr::Record& record : *records) text += rr::text_to_append(text, record);
    rr_records_download(text.c_str());
}

// Import: the races of a records file, `size` bytes the page has waiting, that are not kept.
EMSCRIPTEN_KEEPALIVE void rr_page_import(int size) {
    const std::string file = copied(size);
    const auto stored = stored_records();
    if (!stored) {
        note(importing, "Nothing imported: the browser keeps nothing for this page.");
        return;
    }
    const rr::RecordsImport found = rr::records_to_import(*stored, file);
    std::string skipped;
    if (found.duplicates > 0)
        skipped += plural(found.duplicates, "race", "races") + " kept already";
    if (found.damaged > 0)
        skipped += (skipped.empty() ? "" : ", ") +
                   plural(found.damaged, "damaged line", "damaged lines") + " skipped";
    if (!skipped.empty()) skipped = " (" + skipped + ")";
    if (found.added == 0) {
        note(importing, "No race to import" + skipped + ".");
        return;
    }
    if (const char* failure = append_failure(found.appended)) {
        note(importing, "Nothing imported: " + std::string(failure) + ".");
        return;
    }
    note(importing, "Imported " + plural(found.added, "race", "races") + skipped + ".");
    show();
}
}

namespace rr {

void show_page_records() {
    rr_records_init(records_bound);
    show();
}

std::vector<Record> best_page_records() {
    auto records = kept_records();
    return records ? best_records(std::move(*records), 5) : std::vector<Record>{};
}

bool keep_page_record(const Record& record) {
    const int end = rr_records_tail();
    const char* failure = end < 0 ? "the browser keeps nothing for this page"
                                  : append_failure(text_to_append(tail(end), record));
    note(saving, failure ? "The race won in " + time_text(record) + " was not kept: " + failure +
                               (record.replay.empty() ? "." : ", nor is its replay.")
                         : "");
    show();
    return failure == nullptr;
}

} // namespace rr
