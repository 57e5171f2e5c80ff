#include "hosts/input/pad_repeat.hpp"

namespace rr {

void PadRepeat::press(KeyCode key, Clock::time_point now) {
    held_ = key;
    next_ = now + delay;
}

void PadRepeat::release(KeyCode key) {
    if (held_ == key) held_.reset();
}

std::optional<KeyCode> PadRepeat::due(Clock::time_point now) {
    if (!held_ || now < next_) return std::nullopt;
    next_ += interval;
    // After a stall, carry on at the steady rate instead of catching up.
    if (next_ < now) next_ = now + interval;
    return held_;
}

} // namespace rr
