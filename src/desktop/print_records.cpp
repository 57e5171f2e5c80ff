/*
 * Reads, picks and formats the records in one expression. A missing file gives no records and
 * still status 0; an exception becomes a message and status 1.
 */
#include "desktop/print_records.hpp"

#include <exception>
#include <iostream>

#include "desktop/records_file.hpp"
#include "records/records_table.hpp"

namespace rr {

int print_records(std::ostream& out) {
    try {
        out << records_table(best_records(read_records(records_path(), std::cerr)));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "roadrumbler: " << e.what() << "\n";
        return 1;
    }
}

} // namespace rr
