#pragma once

#include <cstddef>
#include <cstdint>

namespace rr::fuzz {

// Plays bytes as a run of the machine's operations with arguments drawn from them: edge
// values (NaN, infinities, huge numbers, halves at the limits), small whole numbers, 16-bit
// coordinates and raw float bits; texts for printing, formats and tunes. Each operation
// must work or throw IllegalFunctionCall, which is caught; anything else escapes, and so
// does std::logic_error when a result is out of its range.
void run_machine_input(const std::uint8_t* data, std::size_t size);

} // namespace rr::fuzz
