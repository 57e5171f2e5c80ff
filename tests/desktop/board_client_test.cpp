#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/board_client.hpp"

namespace rr {
namespace {

// A board that gives the same answer to every request, and keeps what it was asked.
struct OneAnswer {
    HttpAnswer answer;
    std::vector<HttpRequest> asked;

    BoardClient client(const std::string& address = "http://board.example:8080/") {
        return BoardClient(address, [this](const HttpRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }
};

HttpAnswer answer(int status, std::string body) {
    HttpAnswer made;
    made.status = status;
    made.body = std::move(body);
    return made;
}

TEST(BoardClient, AnUploadIsTakenRefusedForGoodOrLeftForLater) {
    HttpAnswer none;
    none.failure = "Could not connect to server";
    const struct {
        HttpAnswer answer;
        BoardUpload::Kind kind;
        const char* said; // the id when taken, or why not
    } cases[] = {
        {answer(202, R"({"id": "4f2a", "state": "queued"})"), BoardUpload::Kind::taken, "4f2a"},
        {answer(200, R"({"id": 17, "state": "verified"})"), BoardUpload::Kind::taken, "17"},
        {answer(400, R"({"error": "damaged replay: cut short"})"), BoardUpload::Kind::refused,
         "damaged replay: cut short"},
        {answer(413, R"({"error": "the replay is too long"})"), BoardUpload::Kind::refused,
         "the replay is too long"},
        {answer(422, R"({"error": "the name is not allowed"})"), BoardUpload::Kind::refused,
         "the name is not allowed"},
        {answer(429, R"({"error": "too many uploads"})"), BoardUpload::Kind::later,
         "too many uploads"},
        {answer(503, "<html>busy</html>"), BoardUpload::Kind::later, "the board answered 503"},
        {answer(404, ""), BoardUpload::Kind::later, "the board answered 404"},
        {answer(202, R"({"state": "queued"})"), BoardUpload::Kind::later,
         "the board's answer names no race"},
        {answer(202, "[1]"), BoardUpload::Kind::later, "the board's answer names no race"},
        {none, BoardUpload::Kind::later, "Could not connect to server"},
    };
    const std::string bytes("bytes\0of it", 11);
    for (const auto& c : cases) {
        OneAnswer board{c.answer, {}};
        const BoardUpload sent =
            board.client().upload(bytes, "Ann O'Neil", std::chrono::seconds(1));
        EXPECT_EQ(sent.kind, c.kind) << c.answer.status << " " << c.answer.body;
        EXPECT_EQ(sent.kind == BoardUpload::Kind::taken ? sent.id : sent.text, c.said)
            << c.answer.status << " " << c.answer.body;
        ASSERT_EQ(board.asked.size(), 1u);
        EXPECT_TRUE(board.asked[0].post);
        EXPECT_EQ(board.asked[0].url, "http://board.example:8080/api/races?name=Ann%20O%27Neil");
        EXPECT_EQ(board.asked[0].body, bytes);
    }
}

TEST(BoardClient, AVerdictIsToldInTheWordsThePlayerReads) {
    // The race's own answer says it all, "of how many" too: nothing else is asked.
    const struct {
        std::string race;
        BoardVerdict::Kind kind;
        const char* text;
    } cases[] = {
        {R"({"id": "a", "state": "queued"})", BoardVerdict::Kind::queued, "queued"},
        {R"({"id": "a", "state": "verified", "outcome": "won", "rank": 2, "of": 3})",
         BoardVerdict::Kind::ranked, "on the board: 2nd of 3"},
        {R"({"id": "a", "state": "verified", "outcome": "won", "rank": 12, "of": 340})",
         BoardVerdict::Kind::ranked, "on the board: 12th of 340"},
        // A board that gives no count, or one that cannot be: the rank alone.
        {R"({"id": "a", "state": "verified", "outcome": "won", "rank": 5})",
         BoardVerdict::Kind::ranked, "on the board: 5th"},
        {R"({"id": "a", "state": "verified", "outcome": "won", "rank": 5, "of": 4})",
         BoardVerdict::Kind::ranked, "on the board: 5th"},
        {R"({"id": "a", "state": "verified", "outcome": "won", "rank": null})",
         BoardVerdict::Kind::judged, "the board ran the race again: won, not this name's best"},
        {R"({"id": "a", "state": "verified", "outcome": "lost", "rank": null})",
         BoardVerdict::Kind::judged, "the board ran the race again: lost, not ranked"},
        {R"({"id": "a", "state": "refused", "reason": "its steady clock runs ahead of its frames"})",
         BoardVerdict::Kind::refused,
         "the board refused the race: its steady clock runs ahead of its frames"},
        {R"({"error": "no such race"})", BoardVerdict::Kind::unknown, "no such race"},
        {"not json", BoardVerdict::Kind::unknown, "the board answered 200"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const BoardClient board("http://b", [&](const HttpRequest& request) {
            asked.push_back(request.url);
            return answer(200, c.race);
        });
        const BoardVerdict verdict = board.verdict("a", std::chrono::seconds(1));
        EXPECT_EQ(verdict.kind, c.kind) << c.race;
        EXPECT_EQ(verdict.text, c.text) << c.race;
        EXPECT_EQ(asked, std::vector<std::string>{"http://b/api/races/a"}) << c.race;
    }
}

TEST(BoardClient, TheBestArePrintedAsPlainTextLines) {
    OneAnswer board{answer(200, R"({"races": [
        {"rank": 1, "name": "Ann", "time": 6123, "speed": 7, "hits": 0,
         "date": "2027-01-03T21:00:00Z", "id": "a"},
        {"rank": 1, "name": "B\u001b[2Jo", "time": "1:01.23", "speed": 10, "hits": 4,
         "date": "2027-01-02\n", "id": "b"}]})"),
                    {}};
    std::string failure;
    const auto best = board.client().best(10, failure);
    ASSERT_TRUE(best) << failure;
    EXPECT_EQ(board.asked[0].url, "http://board.example:8080/api/board?period=all&limit=10");
    EXPECT_EQ(board_table(*best),
              "rank       time  name                  date                 speed  hits\n"
              "   1    1:01.23  Ann                   2027-01-03T21:00:00      7     0\n"
              "   1    1:01.23  B?[2Jo                2027-01-02?             10     4\n");
    EXPECT_EQ(board_table({}), "no races on the board yet\n");

    for (const HttpAnswer& wrong : {answer(200, R"({"rows": []})"), answer(500, "")}) {
        OneAnswer broken{wrong, {}};
        EXPECT_FALSE(broken.client().best(10, failure));
        EXPECT_NE(failure, "");
    }
}

TEST(BoardClient, OrdinalsEndAsTheyAreSaid) {
    const std::pair<long long, const char*> cases[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {101, "101st"}, {111, "111th"}, {340, "340th"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(ordinal(n), text);
}

} // namespace
} // namespace rr
