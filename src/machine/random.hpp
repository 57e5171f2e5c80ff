#pragma once

#include <cstdint>

namespace rr {

// The 24-bit linear congruential generator.
class Random {
  public:
    static constexpr std::uint32_t initial_state = 327680;

    float unit(); // in [0, 1)
    void seed(double x);
    std::uint32_t state() const { return state_; }
    // A state read before, restored; only its low 24 bits count.
    void set_state(std::uint32_t state) { state_ = state & 0xFFFFFF; }

  private:
    std::uint32_t state_ = initial_state;
};

} // namespace rr
