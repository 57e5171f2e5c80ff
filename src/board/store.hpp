#pragma once

#include <pqxx/pqxx>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/judge.hpp"

namespace rr::board {

// The database cannot be reached, or went away mid-request: worth trying again soon.
struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RaceView {
    std::string id;
    std::string state; // queued, verified or refused
    std::optional<std::string> outcome;
    std::optional<int> time, speed, hits, rank;
    std::optional<std::string> reason;
    std::optional<int> of; // with a rank: how many names the board ranks
};

struct BoardLine {
    int rank;
    std::string name;
    int time, speed, hits;
    std::string date; // when it was sent, ISO 8601 in UTC
    std::string id;
};

struct Job {
    std::string race_id;
    int attempts;
    std::vector<std::uint8_t> bytes;
};

// One connection to the board's database, its statements prepared. Every statement takes
// its values as parameters. Throws StoreUnavailable when the database is out of reach.
class Store {
  public:
    explicit Store(const std::string& url);

    // Stores and queues a race under its id; when those bytes are there already, gives the
    // race's state and stores nothing.
    struct Added {
        bool created;
        std::string state;
    };
    Added add_race(const std::string& id, const std::string& name,
                   std::span<const std::uint8_t> bytes);
    std::optional<RaceView> race(const std::string& id);
    std::optional<std::vector<std::uint8_t>> replay(const std::string& id);
    // period: all, month, week or day (the last 30, 7 or 1 days).
    std::vector<BoardLine> board(const std::string& period, int limit);

    // Takes the oldest race nobody holds a lease on, under a lease of `lease` seconds.
    std::optional<Job> claim(double lease, std::int64_t token);
    // Writes the verdict and ends the job in one transaction, if the lease is still this
    // worker's; gives false when another took the race over.
    bool finish(const std::string& race_id, std::int64_t token, const Verdict& verdict);

  private:
    template <typename F>
    auto guarded(F&& f) -> decltype(f());

    pqxx::connection conn_;
};

// The connections of one front: at most `size`, made when needed. One that failed is
// dropped; while the database is down, a new one is tried at most every `retry`, so a
// request meanwhile is answered at once.
class StorePool {
  public:
    StorePool(std::string url, std::size_t size,
              std::chrono::milliseconds retry = std::chrono::milliseconds(250));

    class Lease {
      public:
        Lease(StorePool& pool, std::unique_ptr<Store> store)
            : pool_(pool), store_(std::move(store)) {}
        Lease(const Lease&) = delete;
        ~Lease();
        Store* operator->() { return store_.get(); }
        // The connection failed: not given back.
        void drop() { store_.reset(); }

      private:
        StorePool& pool_;
        std::unique_ptr<Store> store_;
    };

    // Throws StoreUnavailable when no connection can be had within `wait`.
    Lease take(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

  private:
    std::string url_;
    std::size_t size_;
    std::chrono::milliseconds retry_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Store>> idle_;
    std::size_t out_ = 0; // connections lent or being made
    std::chrono::steady_clock::time_point failed_at_{};
    bool failing_ = false;
    bool connecting_ = false;
};

} // namespace rr::board
