#include <cstddef>
#include <cstdint>

#include "machine_input.hpp"

// libFuzzer's entry: an exception that escapes aborts, and the input is kept as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rr::fuzz::run_machine_input(data, size);
    return 0;
}
