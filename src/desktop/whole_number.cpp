/*
 * Builds a CLI11 check that also rewrites the option's text without its leading zeros, so that the
 * later conversion reads it as decimal. An empty result means accepted; other text is the error
 * shown.
 */
#include "desktop/whole_number.hpp"

#include <algorithm>
#include <string>

namespace rr {

CLI::Validator whole_number(int lowest, int highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            const auto first = text.find_first_not_of('0');
            // Zeros alone, as in "000", become "0". Empty text does too, but all_digits turns it
            // down.
            const std::string digits = first == std::string::npos ? "0" : text.substr(first);
            const bool all_digits =
                !text.empty() &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            // Nine digits reach 999999999 at most, which fits an int, so std::stoi cannot throw.
            if (all_digits && digits.size() <= 9) {
                const int value = std::stoi(digits);
                if (value >= lowest && value <= highest) {
                    text = digits;
                    return {};
                }
            }
            return "'" + text + "' is not a whole number from " + std::to_string(lowest) + " to " +
                   std::to_string(highest);
        },
        "");
}

} // namespace rr
