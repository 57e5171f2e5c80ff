#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "machine/screen.hpp"

namespace rr {

// A 64-bit hash of bytes for telling two machine states apart, the same on every build:
// four lanes of 8-byte little-endian words, each mixed by multiply and rotate.
class StateHash {
  public:
    StateHash& add(std::span<const std::uint8_t> bytes);
    std::uint64_t value() const;

  private:
    std::array<std::uint64_t, 4> lanes_{0x243F6A8885A308D3, 0x13198A2E03707344, 0xA4093822299F31D0,
                                        0x082EFA98EC4E6C89};
    std::uint64_t length_ = 0;
};

// The screen's attributes and its palette.
StateHash& add_screen(StateHash& hash, const Screen& screen);

} // namespace rr
