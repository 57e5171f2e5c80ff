#include "records/records_text.hpp"

#include <algorithm>
#include <utility>

namespace rr {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

} // namespace

std::string text_to_append(std::string_view stored, const Record& record) {
    std::string text;
    if (stored.empty())
        text.append(records_header).append(1, '\n');
    else if (stored.back() != '\n')
        text.push_back('\n');
    return text.append(record_line(record)).append(1, '\n');
}

std::size_t kept_length(std::string_view stored) {
    const std::size_t newline = stored.rfind('\n');
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    std::string_view line = stored.substr(start);
    if (start == 0 && line.starts_with(byte_order_mark)) line.remove_prefix(byte_order_mark.size());
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || parse_record_line(line)) return stored.size();
    if (start == 0 && (line == records_header || line == older_records_header))
        return stored.size();
    return start;
}

std::vector<Record> parse_records(std::string_view text,
                                  const std::function<void(std::size_t line)>& damaged) {
    std::vector<Record> records;
    std::size_t number = 0;
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;
        ++number;
        if (number == 1 && (line == records_header || line == older_records_header)) continue;
        if (auto record = parse_record_line(line))
            records.push_back(std::move(*record));
        else
            damaged(number);
    }
    return records;
}

} // namespace rr
