#pragma once

#include <vector>

#include "records/record.hpp"

namespace rr {

// The player's records in the page's local storage, as the same text as the desktop's
// records file, and the best five shown under the picture, with Export and Import buttons
// for that file. Only so much stored text is read: a longer value is kept aside, so that no
// stored value can stop the game from starting. Whatever goes wrong (storage blocked or full,
// damaged lines) is said under the table; where the page has no local storage (private
// browsing, storage turned off) nothing is kept.

// Shows the best five kept so far.
void show_page_records();

// The best five kept, or none when the page keeps nothing.
std::vector<Record> best_page_records();

// Adds a race to the records kept, then shows the best five again; gives whether it was
// kept.
bool keep_page_record(const Record& record);

} // namespace rr
