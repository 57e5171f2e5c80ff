#include "board/worker.hpp"

#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "board/judge.hpp"
#include "board/store.hpp"

namespace rr::board {

int work(const WorkerOptions& options, const std::atomic<bool>& stopping) {
    std::mt19937_64 random(std::random_device{}());
    std::unique_ptr<Store> store;
    bool said_unreachable = false;
    while (!stopping) {
        try {
            if (!store) {
                store = std::make_unique<Store>(options.database_url);
                if (said_unreachable) std::fputs("roadrumbler-board: database reached\n", stderr);
                said_unreachable = false;
            }
            const std::int64_t token = static_cast<std::int64_t>(random() >> 1);
            const std::optional<Job> job = store->claim(options.lease, token);
            if (!job) {
                std::this_thread::sleep_for(options.idle);
                continue;
            }
            Verdict verdict;
            if (job->attempts > options.attempts)
                verdict.reason = "it could not be run again: " + std::to_string(options.attempts) +
                                 " workers took it and stopped";
            else
                verdict = judge(job->bytes);
            std::this_thread::sleep_for(options.linger);
            if (!store->finish(job->race_id, token, verdict))
                std::fprintf(stderr, "roadrumbler-board: race %s was taken over after its lease\n",
                             job->race_id.c_str());
        } catch (const StoreUnavailable& e) {
            if (!said_unreachable)
                std::fprintf(stderr, "roadrumbler-board: database out of reach, waiting: %s\n",
                             e.what());
            said_unreachable = true;
            store.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "roadrumbler-board: %s\n", e.what());
            store.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    return 0;
}

} // namespace rr::board
