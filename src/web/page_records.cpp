/*
 * Keeps the won races as one text in the browser's local storage and shows the best on the page.
 * Reading takes two calls, one for the size and one to copy, and both count the terminating zero.
 * A new race is added by rewriting the whole text, then the table is rebuilt from what was stored.
 */
#include "web/page_records.hpp"

#include <emscripten.h>

#include <optional>
#include <string>

#include "records/records_table.hpp"
#include "records/records_text.hpp"

namespace {

// The records' text in bytes of UTF-8 with its terminating zero, or -1 without local storage.
EM_JS(int, rr_stored_records_size, (), {
    try {
        var text = localStorage.getItem("roadrumbler.records");
        // A missing entry counts as empty text, 1 byte for the zero, which sets it apart from -1.
        return text == null ? 1 : lengthBytesUTF8(text) + 1;
    } catch (e) {
        return -1;
    }
});

EM_JS(void, rr_copy_stored_records, (char* out, int size),
      { stringToUTF8(localStorage.getItem("roadrumbler.records") || "", out, size); });

EM_JS(void, rr_store_records, (const char* text), {
    try {
        localStorage.setItem("roadrumbler.records", UTF8ToString(text));
    } catch (e) {
        // A refused write, such as a full storage, leaves only a warning, and the game goes on.
        console.warn("roadrumbler: the race is not recorded: " + e);
    }
});

EM_JS(void, rr_show_records, (const char* table), {
    var records = document.getElementById("records");
    records.textContent = UTF8ToString(table);
    records.hidden = false;
});

EM_JS(void, rr_warn, (const char* line), { console.warn(UTF8ToString(line)); });

std::optional<std::string> stored_records() {
    const int size = rr_stored_records_size();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    rr_copy_stored_records(text.data(), size);
    // The copy needed room for the terminating zero; the string must not keep it, or appended text
    // would follow a zero.
    text.resize(static_cast<std::size_t>(size) - 1);
    return text;
}

} // namespace

namespace rr {

void show_page_records() {
    const auto text = stored_records();
    if (!text) return;
    const auto records = parse_records(*text, [](std::size_t line) {
        rr_warn(("roadrumbler: local storage: records line " + std::to_string(line) +
                 ": damaged record skipped")
                    .c_str());
    });
    rr_show_records(records_table(best_records(records, 5)).c_str());
}

void keep_page_record(const Record& record) {
    // For empty text, text_to_append supplies the header too.
    if (const auto text = stored_records())
        rr_store_records((*text + text_to_append(*text, record)).c_str());
    show_page_records();
}

} // namespace rr
