#pragma once

#include <CLI/CLI.hpp>

namespace rr {

// Accepts plain decimal digits from `lowest` to `highest`, leading zeros and all ("010" is
// ten, where CLI11's own conversion would read it as octal).
CLI::Validator whole_number(int lowest, int highest);

} // namespace rr
