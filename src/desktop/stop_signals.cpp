#include "desktop/stop_signals.hpp"

#include <pthread.h>
#include <signal.h>

namespace rr {

namespace {

sigset_t watched() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGHUP);
    return set;
}

// Raises `signal` with its default action in the calling thread; for SIGTSTP that stops the
// process until SIGCONT, for SIGHUP it ends it.
void raise_default(int signal) {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    struct sigaction old {};
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, &old);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
    pthread_sigmask(SIG_BLOCK, &one, nullptr);
    sigaction(signal, &old, nullptr);
}

} // namespace

StopSignals::StopSignals() {
    const sigset_t set = watched();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this] { run(); });
}

StopSignals::~StopSignals() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    pthread_kill(watcher_.native_handle(), SIGHUP);
    watcher_.join();
}

void StopSignals::watch(std::function<void()> stop, std::function<void()> quit) {
    const std::lock_guard lock(mutex_);
    stop_ = std::move(stop);
    quit_ = std::move(quit);
}

void StopSignals::unwatch() {
    watch(nullptr, nullptr);
}

void StopSignals::stop_now() {
    raise_default(SIGTSTP);
}

void StopSignals::run() {
    const sigset_t set = watched();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        const std::lock_guard lock(mutex_);
        if (ending_) return;
        const std::function<void()>& asked = signal == SIGTSTP ? stop_ : quit_;
        if (asked)
            asked();
        else
            raise_default(signal);
    }
}

} // namespace rr
