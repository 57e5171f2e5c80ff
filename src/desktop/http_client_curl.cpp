#include <curl/curl.h>

#include <charconv>
#include <mutex>
#include <string_view>

#include "desktop/http_client.hpp"

namespace rr {

namespace {

struct Exchange {
    const HttpRequest* request;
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

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& exchange = *static_cast<Exchange*>(user);
    return exchange.request->cancelled && exchange.request->cancelled() ? 1 : 0;
}

} // namespace

HttpAnswer http_exchange(const HttpRequest& request) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Exchange exchange{&request, {}};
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
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "roadrumbler/" ROADRUMBLER_VERSION);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
    if (request.post) {
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (result == CURLE_OK) {
        exchange.answer.status = static_cast<int>(status);
        return exchange.answer;
    }
    HttpAnswer failed;
    if (exchange.too_long)
        failed.failure = "the answer is too long";
    else if (result == CURLE_ABORTED_BY_CALLBACK)
        failed.failure = "given up";
    else
        failed.failure = *error != '\0' ? error : curl_easy_strerror(result);
    return failed;
}

} // namespace rr
