#include "desktop/board_client.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <utility>

namespace rr {

namespace {

using Json = nlohmann::json;

// The answer's JSON object, or null when it is none.
Json object_of(const HttpAnswer& answer) {
    Json json = Json::parse(answer.body, nullptr, false);
    return json.is_object() ? json : Json();
}

std::string text_of(const Json& json, const char* key) {
    if (!json.is_object()) return "";
    const auto at = json.find(key);
    return at != json.end() && at->is_string() ? at->get<std::string>() : "";
}

std::optional<long long> number_of(const Json& json, const char* key) {
    if (!json.is_object()) return std::nullopt;
    const auto at = json.find(key);
    if (at == json.end() || !at->is_number()) return std::nullopt;
    return std::llround(at->get<double>());
}

// Why the board did not do what was asked: its own sentence, or what came instead.
std::string why(const HttpAnswer& answer) {
    if (answer.status == 0) return answer.failure;
    const std::string said = text_of(object_of(answer), "error");
    return !said.empty() ? said : "the board answered " + std::to_string(answer.status);
}

HttpRequest request(std::string url, std::chrono::milliseconds timeout, std::stop_token stop) {
    HttpRequest made;
    made.url = std::move(url);
    made.timeout = timeout;
    made.stop = std::move(stop);
    return made;
}

std::string percent_encoded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        }
    }
    return out;
}

// A time as the board gives it: a text as it is, a whole number of hundredths as M:SS.hh.
std::string time_of(const Json& json) {
    const auto at = json.find("time");
    if (at == json.end()) return "";
    if (at->is_string()) return at->get<std::string>();
    if (!at->is_number()) return "";
    const long long hundredths =
        at->is_number_integer() ? at->get<long long>() : std::llround(at->get<double>() * 100);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

} // namespace

std::string ordinal(long long n) {
    const long long tens = n % 100, units = n % 10;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        if (units == 1) suffix = "st";
        if (units == 2) suffix = "nd";
        if (units == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

BoardClient::BoardClient(std::string address, HttpExchange http)
    : address_(std::move(address)), http_(std::move(http)) {
    while (!address_.empty() && address_.back() == '/') address_.pop_back();
}

std::string BoardClient::api(const std::string& path) const {
    return address_ + "/api/" + path;
}

BoardUpload BoardClient::upload(const std::string& bytes, const std::string& name,
                                std::chrono::milliseconds timeout, std::stop_token stop) const {
    HttpRequest post =
        request(api("races?name=" + percent_encoded(name)), timeout, std::move(stop));
    post.post = true;
    post.body = bytes;
    const HttpAnswer answer = http_(post);
    switch (answer.status) {
    case 200:
    case 202: {
        const Json json = object_of(answer);
        std::string id = text_of(json, "id");
        if (id.empty())
            if (const auto number = number_of(json, "id")) id = std::to_string(*number);
        if (id.empty()) return {BoardUpload::Kind::later, "", "the board's answer names no race"};
        return {BoardUpload::Kind::taken, id, ""};
    }
    case 400:
    case 413:
    case 422:
        return {BoardUpload::Kind::refused, "", why(answer)};
    default:
        return {BoardUpload::Kind::later, "", why(answer)};
    }
}

BoardVerdict BoardClient::verdict(const std::string& id, std::chrono::milliseconds timeout,
                                  std::stop_token stop) const {
    const HttpAnswer answer =
        http_(request(api("races/" + percent_encoded(id)), timeout, std::move(stop)));
    const Json json = object_of(answer);
    const std::string state = text_of(json, "state");
    if (answer.status != 200 || state.empty()) return {BoardVerdict::Kind::unknown, why(answer)};
    if (state == "queued") return {BoardVerdict::Kind::queued, "queued"};
    if (state == "refused") {
        const std::string reason = text_of(json, "reason");
        return {BoardVerdict::Kind::refused,
                "the board refused the race: " + (reason.empty() ? "no reason given" : reason)};
    }
    const std::string outcome = text_of(json, "outcome");
    const auto rank = number_of(json, "rank");
    if (!rank || *rank < 1)
        return {BoardVerdict::Kind::judged,
                "the board ran the race again: " + (outcome.empty() ? state : outcome) +
                    (outcome == "won" ? ", not this name's best" : ", not ranked")};
    std::string text = "on the board: " + ordinal(*rank);
    // Of how many names the board ranks, where the board says so.
    if (const auto of = number_of(json, "of"); of && *of >= *rank)
        text += " of " + std::to_string(*of);
    return {BoardVerdict::Kind::ranked, text};
}

std::optional<std::vector<BoardEntry>> BoardClient::best(int count, std::string& failure) const {
    const HttpAnswer answer = http_(request(api("board?period=all&limit=" + std::to_string(count)),
                                            std::chrono::seconds(10), {}));
    const Json json = object_of(answer);
    const auto races = json.is_object() ? json.find("races") : json.end();
    if (answer.status != 200 || races == json.end() || !races->is_array()) {
        failure = answer.status == 200 ? "the answer is not the board's" : why(answer);
        return std::nullopt;
    }
    std::vector<BoardEntry> best;
    for (const Json& race : *races) {
        if (!race.is_object()) continue;
        best.push_back({static_cast<int>(number_of(race, "rank").value_or(0)),
                        text_of(race, "name"), time_of(race), text_of(race, "date"),
                        static_cast<int>(number_of(race, "speed").value_or(0)),
                        static_cast<int>(number_of(race, "hits").value_or(0))});
    }
    return best;
}

std::string board_table(const std::vector<BoardEntry>& best) {
    if (best.empty()) return "no races on the board yet\n";
    // What the board sent as plain text, so that it reaches the terminal as one line.
    const auto plain = [](const std::string& text, std::size_t longest) {
        std::string out = text.substr(0, longest);
        for (char& c : out)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        return out;
    };
    std::string table = "rank       time  name                  date                 speed  hits\n";
    for (const BoardEntry& entry : best) {
        char line[160];
        std::snprintf(line, sizeof line, "%4d  %9s  %-20s  %-19s  %5d  %4d\n", entry.rank,
                      plain(entry.time, 12).c_str(), plain(entry.name, 20).c_str(),
                      plain(entry.date, 19).c_str(), entry.speed, entry.hits);
        table += line;
    }
    return table;
}

} // namespace rr
