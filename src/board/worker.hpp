#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace rr::board {

struct WorkerOptions {
    std::string database_url;
    double lease = 30;                  // seconds a taken race stays this worker's
    std::chrono::milliseconds idle{20}; // the wait before looking again at an empty queue
    // For the tests of the lease: how long to hold each race before its verdict.
    std::chrono::milliseconds linger{0};
    int attempts = 3; // takings after which a race that never got a verdict is refused
};

// A verifier worker: takes one queued race at a time, runs it again as --verify does, and
// writes its verdict with the job's end in one transaction. Keeps no state of its own; a
// database out of reach is waited for. Returns once `stopping` is set.
int work(const WorkerOptions& options, const std::atomic<bool>& stopping);

} // namespace rr::board
