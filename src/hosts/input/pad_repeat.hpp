#pragma once

#include <chrono>
#include <optional>

#include "machine/keys.hpp"

namespace rr {

// Repeats the D-pad direction held last, as a keyboard repeats a held key: a first
// delay, then a steady rate.
class PadRepeat {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds delay{500};
    static constexpr std::chrono::microseconds interval{33333};

    void press(KeyCode key, Clock::time_point now);
    void release(KeyCode key);
    void release_all() { held_.reset(); }
    bool held() const { return held_.has_value(); }
    // The repeat that is due by `now`, if any; at most one a call.
    std::optional<KeyCode> due(Clock::time_point now);

  private:
    std::optional<KeyCode> held_;
    Clock::time_point next_{};
};

} // namespace rr
