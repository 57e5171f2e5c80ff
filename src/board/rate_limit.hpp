#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rr::board {

// At most `per_minute` uploads from one address in any 60 seconds, counted in this front's
// memory. Addresses silent for a minute are forgotten, so the table stays as small as the
// set of recent senders.
class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;
    explicit RateLimit(std::size_t per_minute) : per_minute_(per_minute) {}

    // 0 when the upload may go ahead (and it is counted), else the whole seconds to wait.
    int admit(const std::string& address, Clock::time_point now = Clock::now());

  private:
    std::size_t per_minute_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> sent_;
    Clock::time_point last_sweep_{};
};

} // namespace rr::board
