#include "records/records_table.hpp"

#include <algorithm>
#include <cstdio>

namespace rr {

std::vector<Record> best_records(std::vector<Record> records, std::size_t count) {
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.total_hundredths() < b.total_hundredths();
    });
    if (records.size() > count) records.resize(count);
    return records;
}

std::string records_table(const std::vector<Record>& best,
                          const std::vector<std::string>& replays) {
    if (best.empty()) return "no records yet\n";
    std::string table = "rank       time  date                 speed  hits";
    table += replays.empty() ? "\n" : "  replay\n";
    for (std::size_t i = 0, rank = 1; i < best.size(); ++i) {
        if (i > 0 && best[i].total_hundredths() != best[i - 1].total_hundredths()) rank = i + 1;
        char line[96];
        std::snprintf(line, sizeof line, "%4zu  %9s  %s  %5d  %4d", rank,
                      time_text(best[i]).c_str(), best[i].date.c_str(), best[i].speed,
                      best[i].hits);
        table += line;
        if (i < replays.size()) table += "  " + replays[i];
        table += "\n";
    }
    return table;
}

} // namespace rr
