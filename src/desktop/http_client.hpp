#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

namespace rr {

// One HTTP request: a GET, or a POST of `body` as application/octet-stream when it has one.
struct HttpRequest {
    std::string url;
    std::string body;
    bool post = false;
    std::chrono::milliseconds timeout{10000}; // for the whole exchange, connecting included
    // A stop asked for ends the exchange at once, from whichever thread asks it, so that
    // the thread making the exchange can be waited for.
    std::stop_token stop;
};

// What came back. No status when no answer came: `failure` says why, in words.
struct HttpAnswer {
    int status = 0;
    std::string body;
    int retry_after = 0; // seconds, from Retry-After; 0 when not given
    std::string failure;
};

// The largest answer read; a longer one is no answer.
inline constexpr std::size_t max_http_answer = 1 << 20;

// Sends the request and waits for its answer: libcurl on Linux, WinHTTP on Windows. Only
// http:// and https:// addresses; no redirect is followed; a certificate is checked as the
// system checks it. Any thread may call it.
HttpAnswer http_exchange(const HttpRequest& request);

// How a request is made, for the board's client: http_exchange, or a test's stand-in.
using HttpExchange = std::function<HttpAnswer(const HttpRequest&)>;

} // namespace rr
