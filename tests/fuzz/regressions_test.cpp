#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "machine_input.hpp"

namespace rr {
namespace {

// Every input the fuzzer once crashed on, kept in the regressions folder, played again.
TEST(FuzzRegressions, EveryKeptInputRunsCleanly) {
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_REGRESSIONS_DIR)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        EXPECT_NO_THROW(fuzz::run_machine_input(bytes.data(), bytes.size())) << entry.path();
        ++played;
    }
    EXPECT_GT(played, 0);
}

} // namespace
} // namespace rr
