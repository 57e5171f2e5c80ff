#include "records/records_table.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace rr {

// Equal times in the order won: each time sorted with its place in the records, which costs
// the browser's module less than a stable sort of the records themselves.
std::vector<Record> best_records(std::vector<Record> records, std::size_t count) {
    std::vector<std::pair<long long, std::size_t>> order;
    order.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        order.emplace_back(records[i].total_hundredths(), i);
    std::sort(order.begin(), order.end());
    std::vector<Record> best;
    best.reserve(std::min(count, order.size()));
    for (std::size_t i = 0; i < order.size() && i < count; ++i)
        best.push_back(std::move(records[order[i].second]));
    return best;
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
