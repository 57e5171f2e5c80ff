#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "desktop/http_client.hpp"

namespace rr {

namespace {

using Clock = std::chrono::steady_clock;

// A WinHTTP handle, closed when it goes out of scope.
struct Handle {
    HINTERNET native = nullptr;
    ~Handle() {
        if (native != nullptr) WinHttpCloseHandle(native);
    }
};

// The request's handle, closed once: when the exchange ends, or from the thread that asks a
// stop, which makes the call under way on it fail at once.
class RequestHandle {
  public:
    explicit RequestHandle(HINTERNET handle) : native(handle) {}
    ~RequestHandle() { close(); }
    RequestHandle(const RequestHandle&) = delete;
    RequestHandle& operator=(const RequestHandle&) = delete;

    void close() {
        const std::lock_guard hold(lock_);
        if (native != nullptr && !closed_) WinHttpCloseHandle(native);
        closed_ = true;
    }

    const HINTERNET native;

  private:
    std::mutex lock_;
    bool closed_ = false;
};

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// The system's own words for a WinHTTP error.
std::string failure(DWORD error) {
    switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
        return "the board took too long to answer";
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return "cannot connect to the board";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return "the board's name is not known";
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return "the connection to the board was lost";
    case ERROR_WINHTTP_SECURE_FAILURE:
        return "the board's certificate is not trusted";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL:
        return "not an http:// or https:// address";
    default:
        return "HTTP error " + std::to_string(error);
    }
}

} // namespace

// Synchronous WinHTTP, its timeouts set to what is left of the request's own; a stop asked
// closes the request's handle, which ends the step under way on it.
HttpAnswer http_exchange(const HttpRequest& request) {
    HttpAnswer answer;
    const auto until = Clock::now() + request.timeout;
    const auto left = [&until] {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(ms, 1, 0x7fffffff));
    };
    const auto given_up = [&] { return Clock::now() >= until || request.stop.stop_requested(); };
    const auto fail = [&answer](const std::string& why) {
        answer.status = 0;
        answer.body.clear();
        answer.failure = why;
        return answer;
    };

    const std::wstring url = wide(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
        return fail("not an http:// or https:// address");
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    Handle session{WinHttpOpen(L"roadrumbler/" ROADRUMBLER_VERSION_WIDE,
                               WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0)};
    if (session.native == nullptr)
        session.native =
            WinHttpOpen(L"roadrumbler/" ROADRUMBLER_VERSION_WIDE, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                        WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (session.native == nullptr) return fail(failure(GetLastError()));
    const int timeout = left();
    WinHttpSetTimeouts(session.native, timeout, timeout, timeout, timeout);
    Handle connection{WinHttpConnect(session.native, host.c_str(), parts.nPort, 0)};
    if (connection.native == nullptr) return fail(failure(GetLastError()));
    RequestHandle exchange{
        WinHttpOpenRequest(connection.native, request.post ? L"POST" : L"GET", path.c_str(),
                           nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                           parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)};
    if (exchange.native == nullptr) return fail(failure(GetLastError()));
    const std::stop_callback cancel(request.stop, [&exchange] { exchange.close(); });
    DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(exchange.native, WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects,
                     sizeof no_redirects);

    const wchar_t* type = L"Content-Type: application/octet-stream\r\n";
    const BOOL sent = request.post
                          ? WinHttpSendRequest(exchange.native, type, static_cast<DWORD>(-1L),
                                               const_cast<char*>(request.body.data()),
                                               static_cast<DWORD>(request.body.size()),
                                               static_cast<DWORD>(request.body.size()), 0)
                          : WinHttpSendRequest(exchange.native, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                               WINHTTP_NO_REQUEST_DATA, 0, 0, 0);
    if (!sent || !WinHttpReceiveResponse(exchange.native, nullptr))
        return fail(given_up() ? "given up" : failure(GetLastError()));
    if (given_up()) return fail("given up");

    DWORD status = 0, size = sizeof status;
    WinHttpQueryHeaders(exchange.native, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    DWORD retry = 0;
    size = sizeof retry;
    if (WinHttpQueryHeaders(exchange.native, WINHTTP_QUERY_RETRY_AFTER | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &retry, &size, WINHTTP_NO_HEADER_INDEX))
        answer.retry_after = static_cast<int>(retry);

    std::vector<char> buffer(16384);
    for (;;) {
        if (given_up()) return fail("given up");
        DWORD got = 0;
        if (!WinHttpReadData(exchange.native, buffer.data(), static_cast<DWORD>(buffer.size()),
                             &got))
            return fail(given_up() ? "given up" : failure(GetLastError()));
        if (got == 0) break;
        if (answer.body.size() + got > max_http_answer) return fail("the answer is too long");
        answer.body.append(buffer.data(), got);
    }
    answer.status = static_cast<int>(status);
    return answer;
}

} // namespace rr
