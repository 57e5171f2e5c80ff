#include <curl/curl.h>

#include <charconv>
#include <mutex>
#include <stop_token>
#include <string_view>

#include "desktop/http_client.hpp"

namespace rr {

namespace {

struct Exchange {
    HttpAnswer answer;
    bool too_long = false;
};

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t bytes = size * count;
    if (exchange.answer.body.size() + bytes > max_http_answer) {
        exchange.too_long = true;
        return 0;
    }
    exchange.answer.body.append(data, bytes);
    return bytes;
}

// Retry-After in seconds; a date in its place is taken as no advice.
std::size_t take_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    constexpr std::string_view name = "retry-after:";
    if (line.size() > name.size()) {
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = static_cast<char>(line[i] | 0x20) == name[i];
        if (same) {
            std::string_view value = line.substr(name.size());
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            int seconds = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (error == std::errc() && seconds > 0) exchange.answer.retry_after = seconds;
        }
    }
    return size * count;
}

// Runs the transfer, waking at once when a stop is asked: the stop callback wakes the poll
// from the asking thread, and the transfer is left. True when it ran to its end.
bool perform(CURL* curl, const std::stop_token& stop, CURLcode& result) {
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) {
        result = CURLE_OUT_OF_MEMORY;
        return true;
    }
    curl_multi_add_handle(multi, curl);
    bool ended = false;
    {
        const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
        int running = 1;
        while (!stop.stop_requested()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                ended = true;
                break;
            }
            int left = 0;
            if (const CURLMsg* message = curl_multi_info_read(multi, &left);
                message != nullptr && message->msg == CURLMSG_DONE) {
                result = message->data.result;
                ended = true;
                break;
            }
            if (running == 0) { // ended with no word of how: not an answer
                result = CURLE_RECV_ERROR;
                ended = true;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return ended;
}

} // namespace

HttpAnswer http_exchange(const HttpRequest& request) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Exchange exchange;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        exchange.answer.failure = "cannot start an HTTP exchange";
        return exchange.answer;
    }
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A name still being looked up when the exchange is given up is left to its own thread,
    // which holds nothing of ours, rather than waited for past the exit's grace.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "roadrumbler/" ROADRUMBLER_VERSION);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    if (request.post) {
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    CURLcode result = CURLE_OK;
    const bool ended = perform(curl, request.stop, result);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (ended && result == CURLE_OK) {
        exchange.answer.status = static_cast<int>(status);
        return exchange.answer;
    }
    HttpAnswer failed;
    if (exchange.too_long)
        failed.failure = "the answer is too long";
    else if (!ended)
        failed.failure = "given up";
    else
        failed.failure = *error != '\0' ? error : curl_easy_strerror(result);
    return failed;
}

} // namespace rr
