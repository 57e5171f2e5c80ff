#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rr::board {

// The bounds of an HTTP front: what a client may send and how long it may take.
struct ServerBounds {
    std::size_t threads = 64;         // connections served at once
    std::size_t waiting = 256;        // accepted connections waiting for a thread
    std::chrono::seconds request{10}; // from a request's first byte to its last
    std::chrono::seconds idle{5};     // between two requests on one connection
    std::size_t header_bytes = 16 * 1024;
    std::size_t body_bytes = 256 * 1024;
    std::size_t requests_per_connection = 10'000;
};

// An HTTP server held to its bounds: a request must arrive whole within its time (a client
// sending a byte a second is cut off, however steady), may not send more than its headers'
// and body's bytes, and connections beyond the threads and their queue are answered 503
// at once and closed.
class BoundedServer : public httplib::Server {
  public:
    explicit BoundedServer(ServerBounds bounds);

    // Binds and listens with a backlog as deep as the queue: a burst of connections waits
    // in the kernel while the accepting thread catches up, where the library's backlog of 5
    // drops the rest to the client's retry a second later.
    bool bind_to_port(const std::string& host, int port);

  private:
    bool process_and_close_socket(socket_t sock) override;

    ServerBounds bounds_;
};

} // namespace rr::board
