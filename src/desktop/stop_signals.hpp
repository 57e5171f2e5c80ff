#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace rr {

// Ctrl+Z and a hang-up for the desktop game, on POSIX systems. Made before any other
// thread starts, it keeps SIGTSTP and SIGHUP from every thread but its own watcher, which
// hands SIGTSTP to `stop` (the game pauses, then calls stop_now()) and SIGHUP to `quit`.
// With no one watching, each signal does what it would by default.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    void watch(std::function<void()> stop, std::function<void()> quit);
    void unwatch();

    // Stops the process as Ctrl+Z does; returns once it is continued.
    static void stop_now();

  private:
    void run();

    std::mutex mutex_;
    std::function<void()> stop_, quit_;
    bool ending_ = false;
    std::thread watcher_;
};

} // namespace rr
