#include "machine/random.hpp"

#include <cstring>

namespace rr {

namespace {
constexpr std::uint32_t mask24 = 0xFFFFFF;
}

float Random::unit() {
    state_ = (state_ * 16598013u + 12820163u) & mask24;
    return static_cast<float>(state_) / 16777216.0f;
}

void Random::seed(double x) {
    // The exclusive-or of the double's two most significant 16-bit words becomes bits 8..23.
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
    state_ = (mixed << 8) | (state_ & 0xFF);
}

} // namespace rr
