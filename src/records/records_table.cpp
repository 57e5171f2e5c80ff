#include "records/records_table.hpp"

#include <algorithm>
#include <iomanip>

namespace rr {

std::vector<Record> best_records(std::vector<Record> records, std::size_t count) {
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.total_hundredths() < b.total_hundredths();
    });
    if (records.size() > count) records.resize(count);
    return records;
}

void write_records_table(std::ostream& out, const std::vector<Record>& best) {
    if (best.empty()) {
        out << "no records yet\n";
        return;
    }
    out << "rank       time  date                 speed  hits\n";
    for (std::size_t i = 0, rank = 1; i < best.size(); ++i) {
        if (i > 0 && best[i].total_hundredths() != best[i - 1].total_hundredths()) rank = i + 1;
        out << std::setw(4) << rank << "  " << std::setw(9) << time_text(best[i]) << "  "
            << best[i].date << "  " << std::setw(5) << best[i].speed << "  " << std::setw(4)
            << best[i].hits << "\n";
    }
}

} // namespace rr
