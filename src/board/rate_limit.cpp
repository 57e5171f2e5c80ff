#include "board/rate_limit.hpp"

#include <algorithm>

namespace rr::board {

int RateLimit::admit(const std::string& address, Clock::time_point now) {
    if (per_minute_ == 0) return 0;
    constexpr auto window = std::chrono::seconds(60);
    const std::lock_guard lock(mutex_);
    if (now - last_sweep_ > window) {
        std::erase_if(sent_,
                      [&](const auto& entry) { return now - entry.second.back() >= window; });
        last_sweep_ = now;
    }
    auto& times = sent_[address];
    while (!times.empty() && now - times.front() >= window) times.pop_front();
    if (times.size() < per_minute_) {
        times.push_back(now);
        return 0;
    }
    const auto wait = std::chrono::ceil<std::chrono::seconds>(times.front() + window - now);
    return std::max(1, static_cast<int>(wait.count()));
}

} // namespace rr::board
