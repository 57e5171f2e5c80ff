#include "board/bounded_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace rr::board {

namespace {

using Clock = std::chrono::steady_clock;

// Set on the accepting thread while it turns away a connection no thread can take.
thread_local bool turning_away = false;

void address_of(int sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t size = sizeof addr;
    const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &size)
                         : getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &size);
    ip.clear();
    port = 0;
    if (got != 0) return;
    char text[INET6_ADDRSTRLEN] = "";
    if (addr.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// Waits until the socket is ready for `events` or `until` has passed.
bool wait_for(int sock, short events, Clock::time_point until) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{sock, events, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// One connection's stream: every read waits no later than the request's deadline and
// counts against its bytes.
class BoundedStream : public httplib::Stream {
  public:
    BoundedStream(int sock, std::chrono::seconds write_time)
        : sock_(sock), write_time_(write_time) {}

    void start_request(Clock::time_point deadline, std::size_t bytes) {
        deadline_ = deadline;
        left_ = bytes;
    }

    bool is_readable() const override { return wait_for(sock_, POLLIN, deadline_); }
    bool is_writable() const override {
        return wait_for(sock_, POLLOUT, Clock::now() + write_time_);
    }
    ssize_t read(char* ptr, size_t size) override {
        if (left_ == 0 || !is_readable()) return -1;
        ssize_t got;
        do {
            got = recv(sock_, ptr, std::min(size, left_), 0);
        } while (got < 0 && errno == EINTR);
        if (got > 0) left_ -= static_cast<std::size_t>(got);
        return got;
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent;
        do {
            sent = send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address_of(sock_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address_of(sock_, false, ip, port);
    }
    socket_t socket() const override { return sock_; }

  private:
    int sock_;
    std::chrono::seconds write_time_;
    Clock::time_point deadline_ = Clock::now();
    std::size_t left_ = 0;
};

// A fixed set of threads with a bounded queue. A connection that finds the queue full is
// turned away on the accepting thread, which answers it at once.
class BoundedPool : public httplib::TaskQueue {
  public:
    BoundedPool(std::size_t threads, std::size_t waiting) : waiting_(waiting) {
        for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
    }

    void enqueue(std::function<void()> fn) override {
        {
            const std::lock_guard lock(mutex_);
            if (jobs_.size() < waiting_) {
                jobs_.push_back(std::move(fn));
                ready_.notify_one();
                return;
            }
        }
        turning_away = true;
        fn();
        turning_away = false;
    }

    void shutdown() override {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

  private:
    void serve() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                fn = std::move(jobs_.front());
                jobs_.pop_front();
            }
            fn();
        }
    }

    std::size_t waiting_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

void close_socket(int sock) {
    shutdown(sock, SHUT_RDWR);
    close(sock);
}

} // namespace

BoundedServer::BoundedServer(ServerBounds bounds) : bounds_(bounds) {
    new_task_queue = [bounds] { return new BoundedPool(bounds.threads, bounds.waiting); };
    set_payload_max_length(bounds.body_bytes);
    set_keep_alive_timeout(bounds.idle.count());
    set_keep_alive_max_count(bounds.requests_per_connection);
    set_read_timeout(bounds.request.count());
    set_write_timeout(bounds.request.count());
}

bool BoundedServer::bind_to_port(const std::string& host, int port) {
    // Listening again on a listening socket only changes its backlog.
    return httplib::Server::bind_to_port(host, port) &&
           ::listen(svr_sock_, static_cast<int>(bounds_.waiting)) == 0;
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
    if (turning_away) {
        static const std::string body = "{\"error\":\"The board is busy: try again in a second.\"}";
        static const std::string busy =
            "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Type: "
            "application/json\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n"
            "Content-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body;
        send(sock, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close_socket(sock);
        return true;
    }
    // An answer goes out in more than one write: without this, the second waits for the
    // client's delayed acknowledgement, some 40 ms.
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    BoundedStream stream(sock, bounds_.request);
    for (std::size_t served = 0; served < bounds_.requests_per_connection; ++served) {
        if (!wait_for(sock, POLLIN, Clock::now() + bounds_.idle)) break;
        stream.start_request(Clock::now() + bounds_.request,
                             bounds_.header_bytes + bounds_.body_bytes);
        bool closed = false;
        const bool last = served + 1 == bounds_.requests_per_connection;
        if (!process_request(stream, last, closed, nullptr) || closed) break;
    }
    close_socket(sock);
    return true;
}

} // namespace rr::board
