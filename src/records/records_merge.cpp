#include "records/records_merge.hpp"

#include <set>

#include "records/records_text.hpp"

namespace rr {

RecordsImport records_to_import(std::string_view stored, std::string_view imported) {
    std::set<std::string> kept; // a tree, not a hash table: less code in the browser's module
    for (const Record& record : parse_records(stored, [](std::size_t) {}))
        kept.insert(record_line(record));
    RecordsImport result;
    // Only the last character of what is kept matters to what goes after it.
    std::string_view tail = stored.empty() ? "" : stored.substr(stored.size() - 1);
    for (const Record& record : parse_records(imported, [&](std::size_t) { ++result.damaged; })) {
        if (!kept.insert(record_line(record)).second) {
            ++result.duplicates;
            continue;
        }
        result.appended += text_to_append(tail, record);
        tail = "\n";
        ++result.added;
    }
    return result;
}

} // namespace rr
