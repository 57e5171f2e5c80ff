#pragma once

#include <stdexcept>

namespace rr {

// Raised by an operation given a value outside its range; main reports it and exits non-zero.
struct IllegalFunctionCall : std::runtime_error {
    IllegalFunctionCall() : std::runtime_error("Illegal function call") {}
};

} // namespace rr
