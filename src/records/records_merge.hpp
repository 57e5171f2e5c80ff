#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rr {

// What a records file brought in from elsewhere adds to the records kept.
struct RecordsImport {
    std::string appended;       // the text to add after the records kept, as text_to_append
    std::size_t added = 0;      // races not kept before
    std::size_t duplicates = 0; // races kept already, or twice in the file
    std::size_t damaged = 0;    // lines of the file that are no race
};

// The races of `imported` that `stored` does not hold yet, in the file's order. A race is
// the same race when its line reads the same.
RecordsImport records_to_import(std::string_view stored, std::string_view imported);

} // namespace rr
