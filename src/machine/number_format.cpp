#include <cmath>
#include <cstdio>
#include <vector>

#include "machine/illegal.hpp"
#include "machine/text.hpp"

namespace rr {

namespace {

struct Field {
    std::size_t start = 0; // index in the format
    int width = 0;         // characters, the point included
    int decimals = 0;
};

// A field is a run of '#', optionally followed by '.' and at least one more '#'.
std::vector<Field> find_fields(std::string_view format) {
    std::vector<Field> fields;
    auto run_end = [&](std::size_t i) {
        while (i < format.size() && format[i] == '#') ++i;
        return i;
    };
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '#') {
            ++i;
            continue;
        }
        Field field{i};
        std::size_t end = run_end(i);
        if (end + 1 < format.size() && format[end] == '.' && format[end + 1] == '#') {
            const std::size_t fraction_end = run_end(end + 1);
            field.decimals = static_cast<int>(fraction_end - end - 1);
            end = fraction_end;
        }
        field.width = static_cast<int>(end - i);
        fields.push_back(field);
        i = end;
    }
    return fields;
}

// The number rounded to `decimals` places, halves away from zero, with a 0 before the
// point below 1 and a minus sign unless it rounds to zero.
std::string number_text(float number, int decimals) {
    const double scaled =
        std::round(std::abs(static_cast<double>(number)) * std::pow(10.0, decimals));
    // Already whole, so "%.0f" writes its exact digits and rounds nothing; it has no point
    // or grouping for the locale to change.
    char buffer[400]; // holds every finite double written out whole
    std::string digits(buffer, std::snprintf(buffer, sizeof buffer, "%.0f", scaled));
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
    if (number < 0 && scaled != 0) digits.insert(0, 1, '-');
    return digits;
}

} // namespace

std::string format_numbers(std::string_view format, std::span<const float> numbers) {
    const std::vector<Field> fields = find_fields(format);
    if (fields.size() != numbers.size()) throw IllegalFunctionCall();
    std::string out;
    std::size_t literal_start = 0;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field& field = fields[k];
        out.append(format.substr(literal_start, field.start - literal_start));
        const std::string text = number_text(numbers[k], field.decimals);
        if (static_cast<int>(text.size()) > field.width)
            out += '%';
        else
            out.append(field.width - text.size(), ' ');
        out += text;
        literal_start = field.start + field.width;
    }
    out.append(format.substr(literal_start));
    return out;
}

} // namespace rr
