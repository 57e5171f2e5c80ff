#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <thread>

#include "desktop/http_client.hpp"

namespace rr {
namespace {

using namespace std::chrono_literals;

// A server on a free port of the loopback, in a thread of its own.
class LocalServer {
  public:
    httplib::Server server;

    void start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int port_ = 0;
    std::thread thread_;
};

TEST(HttpClient, TheRequestArrivesWholeAndTheAnswerComesBackWhole) {
    LocalServer local;
    std::string type, body, query;
    local.server.Post("/api/races", [&](const httplib::Request& request, httplib::Response& out) {
        type = request.get_header_value("Content-Type");
        body = request.body;
        query = request.get_param_value("name");
        out.status = 202;
        out.set_content(R"({"id": "1"})", "application/json");
    });
    local.server.Get("/busy", [](const httplib::Request&, httplib::Response& out) {
        out.status = 429;
        out.set_header("Retry-After", "17");
    });
    local.server.Get("/moved", [](const httplib::Request&, httplib::Response& out) {
        out.set_redirect("/elsewhere");
    });
    local.start();

    HttpRequest post;
    post.url = local.url("/api/races?name=Ann%20O%27Neil");
    post.post = true;
    post.body = std::string("\0\1replay\xff", 9);
    const HttpAnswer taken = http_exchange(post);
    EXPECT_EQ(taken.status, 202) << taken.failure;
    EXPECT_EQ(taken.body, R"({"id": "1"})");
    EXPECT_EQ(type, "application/octet-stream");
    EXPECT_EQ(body, post.body);
    EXPECT_EQ(query, "Ann O'Neil");

    HttpRequest get;
    get.url = local.url("/busy");
    const HttpAnswer busy = http_exchange(get);
    EXPECT_EQ(busy.status, 429);
    EXPECT_EQ(busy.retry_after, 17);

    get.url = local.url("/moved"); // a redirect is an answer, never followed
    EXPECT_EQ(http_exchange(get).status, 302);
}

TEST(HttpClient, NoAnswerIsSaidAndNeverWaitedForLongerThanAsked) {
    LocalServer local;
    local.server.Get("/slow", [](const httplib::Request&, httplib::Response& out) {
        std::this_thread::sleep_for(1s);
        out.set_content("late", "text/plain");
    });
    local.start();
    // A stop is asked from another thread, as the board's sender asks it at exit, and ends
    // the exchange at once; the others end at their timeout or sooner.
    const struct {
        std::string url;
        std::chrono::milliseconds timeout;
        bool stopped;
        std::chrono::milliseconds within;
    } cases[] = {
        {local.url("/slow"), 300ms, false, 800ms},
        {local.url("/slow"), 10000ms, true, 500ms},
        {"http://127.0.0.1:1/", 1000ms, false, 1500ms}, // nothing listens there
        {"ftp://127.0.0.1/", 1000ms, false, 1500ms},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = c.url;
        request.timeout = c.timeout;
        std::stop_source stop;
        request.stop = stop.get_token();
        const auto asked = std::chrono::steady_clock::now();
        std::thread stopper;
        if (c.stopped)
            stopper = std::thread([&stop] {
                std::this_thread::sleep_for(200ms);
                stop.request_stop();
            });
        const HttpAnswer answer = http_exchange(request);
        const auto took = std::chrono::steady_clock::now() - asked;
        if (stopper.joinable()) stopper.join();
        EXPECT_EQ(answer.status, 0) << c.url;
        EXPECT_NE(answer.failure, "") << c.url;
        EXPECT_LT(took, c.within) << c.url;
    }
}

} // namespace
} // namespace rr
