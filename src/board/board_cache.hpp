#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace rr::board {

// Board answers kept for a second per period and limit, so that a crowd reading the board
// costs the database about a query a second.
class BoardCache {
  public:
    std::optional<std::string> get(const std::string& key) {
        const std::lock_guard lock(mutex_);
        const auto it = kept_.find(key);
        if (it == kept_.end() ||
            std::chrono::steady_clock::now() - it->second.at > std::chrono::seconds(1))
            return std::nullopt;
        return it->second.text;
    }
    void put(const std::string& key, std::string text) {
        const std::lock_guard lock(mutex_);
        kept_[key] = {std::chrono::steady_clock::now(), std::move(text)};
    }

  private:
    struct Kept {
        std::chrono::steady_clock::time_point at;
        std::string text;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Kept> kept_;
};

} // namespace rr::board
