#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/board_sender.hpp"
#include "desktop/replay_files.hpp"
#include "replays/replay_file.hpp"
#include "temp_folder.hpp"

namespace rr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A board in the test's hands: up or down, or hanging until given up; it keeps the races
// it took by their bytes, as a board does, and a verdict for each.
class FakeBoard {
  public:
    enum class Mode { up, busy, down, hanging };

    void set(Mode mode) {
        const std::lock_guard hold(lock_);
        mode_ = mode;
    }
    int uploads() {
        const std::lock_guard hold(lock_);
        return uploads_;
    }
    std::size_t races() {
        const std::lock_guard hold(lock_);
        return races_.size();
    }
    // Exchanges begun and not yet returned from.
    int under_way() {
        const std::lock_guard hold(lock_);
        return under_way_;
    }

    BoardClient client() {
        return BoardClient("http://board",
                           [this](const HttpRequest& request) { return exchange(request); });
    }

  private:
    HttpAnswer exchange(const HttpRequest& request) {
        std::unique_lock hold(lock_);
        HttpAnswer answer;
        if (mode_ == Mode::hanging) {
            ++under_way_;
            const auto until = Clock::now() + request.timeout;
            while (Clock::now() < until && !request.stop.stop_requested()) {
                hold.unlock();
                std::this_thread::sleep_for(5ms);
                hold.lock();
            }
            --under_way_;
            answer.failure = "given up";
            return answer;
        }
        if (mode_ == Mode::down) {
            answer.failure = "Could not connect to server";
            return answer;
        }
        if (mode_ == Mode::busy) {
            answer.status = 503;
            answer.body = R"({"error": "the board's store is out of reach"})";
            return answer;
        }
        if (request.post) {
            ++uploads_;
            if (request.body.size() < 10) {
                answer.status = 400;
                answer.body = R"({"error": "damaged replay: cut short"})";
                return answer;
            }
            std::size_t id = 0;
            while (id < races_.size() && races_[id] != request.body) ++id;
            answer.status = id == races_.size() ? 202 : 200;
            if (id == races_.size()) races_.push_back(request.body);
            answer.body = R"({"id": ")" + std::to_string(id) + R"(", "state": "queued"})";
            return answer;
        }
        answer.status = 200;
        answer.body = request.url.find("/api/board") != std::string::npos
                          ? R"({"races": [{"rank": 1}]})"
                          : R"({"state": "verified", "outcome": "won", "rank": 1, "of": 1})";
        return answer;
    }

    std::mutex lock_;
    Mode mode_ = Mode::up;
    int uploads_ = 0;
    int under_way_ = 0;
    std::vector<std::string> races_;
};

// What the player was told, from the sender's thread.
class Told {
  public:
    TellPlayer tell() {
        return [this](std::string_view text) {
            const std::lock_guard hold(lock_);
            lines_.emplace_back(text);
            changed_.notify_all();
        };
    }
    // Waits up to 5 s for a line that holds `text`.
    bool seen(const std::string& text) {
        std::unique_lock hold(lock_);
        return changed_.wait_for(hold, 5s, [&] {
            for (const auto& line : lines_)
                if (line.find(text) != std::string::npos) return true;
            return false;
        });
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

Replay won_race() {
    return read_replay_file(SOURCE_DIR "/tests/replays/won-in-a-minute.replay");
}

std::size_t in_outbox(const std::filesystem::path& outbox) {
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(outbox, error))
        count += entry.path().extension() == ".replay";
    return count;
}

TEST(BoardSender, ARaceTheBoardCouldNotTakeIsSentAtTheNextStartOnce) {
    const test::TempFolder folder;
    const auto outbox = folder.path() / "outbox";
    FakeBoard board;
    for (const auto mode : {FakeBoard::Mode::down, FakeBoard::Mode::busy}) {
        board.set(mode);
        Told told;
        BoardSender sender(outbox, board.client(), "Ann", told.tell());
        sender.start();
        sender.send(won_race());
        EXPECT_TRUE(told.seen("the board did not take the race, sent at the next start"));
    }
    EXPECT_EQ(in_outbox(outbox), 2u); // the same race won twice: two races, as two games

    board.set(FakeBoard::Mode::up);
    for (int start = 0; start < 2; ++start) {
        Told told;
        BoardSender sender(outbox, board.client(), "Ann", told.tell());
        sender.start();
        if (start == 0) {
            EXPECT_TRUE(told.seen("on the board: 1st of 1"));
        }
        sender.stop(BoardSender::exit_grace);
    }
    EXPECT_EQ(in_outbox(outbox), 0u);
    EXPECT_EQ(board.uploads(), 2);
    EXPECT_EQ(board.races(), 1u); // the same bytes are the same race
}

TEST(BoardSender, ARaceTheBoardRefusesLeavesTheOutboxAndIsTold) {
    const test::TempFolder folder;
    const auto outbox = folder.path() / "outbox";
    test::put_file(outbox / "20270103-210000-won.replay", "cut");
    FakeBoard board;
    Told told;
    BoardSender sender(outbox, board.client(), "Ann", told.tell());
    sender.start();
    EXPECT_TRUE(told.seen("the board refused the race: damaged replay: cut short"));
    sender.stop(BoardSender::exit_grace);
    EXPECT_EQ(in_outbox(outbox), 0u);
}

TEST(BoardSender, AHangingBoardHoldsTheExitForTheGraceOnlyAndKeepsTheRace) {
    const test::TempFolder folder;
    const auto outbox = folder.path() / "outbox";
    FakeBoard board;
    board.set(FakeBoard::Mode::hanging);
    Told told;
    BoardSender sender(outbox, board.client(), "Ann", told.tell());
    sender.start();
    const auto before = Clock::now();
    sender.send(won_race());
    EXPECT_LT(Clock::now() - before, 500ms); // kept, never waiting for the board
    std::this_thread::sleep_for(100ms);      // the exchange under way
    const auto stopping = Clock::now();
    sender.stop(300ms);
    const auto waited = Clock::now() - stopping;
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 1s);
    EXPECT_EQ(board.under_way(), 0); // the exchange given up and the thread gone with it
    EXPECT_EQ(in_outbox(outbox), 1u);
}

} // namespace
} // namespace rr
