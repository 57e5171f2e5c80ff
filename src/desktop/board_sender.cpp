#include "desktop/board_sender.hpp"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/records_file.hpp"
#include "desktop/replay_files.hpp"
#include "replays/replay_file.hpp"

namespace rr {

namespace {

using Clock = std::chrono::steady_clock;

// How long one exchange may take, and how long a race's verdict is waited for.
constexpr std::chrono::seconds exchange_timeout{10};
constexpr std::chrono::seconds verdict_wait{60};
// How often the board is asked for the verdicts still to come.
constexpr std::chrono::milliseconds verdict_poll{500};

// The races in the outbox, oldest first: their names sort by time. Temporaries start with
// a dot.
std::vector<std::filesystem::path> outbox_races(const std::filesystem::path& outbox) {
    std::vector<std::filesystem::path> races;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(outbox, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".") && name.ends_with(".replay")) races.push_back(entry.path());
    }
    std::sort(races.begin(), races.end());
    return races;
}

std::optional<std::string> file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace

std::filesystem::path outbox_folder() {
    return records_path().parent_path() / "outbox";
}

struct BoardSender::State {
    State(std::filesystem::path o, BoardClient b, std::string n, TellPlayer t)
        : outbox(std::move(o)), board(std::move(b)), name(std::move(n)), tell_player(std::move(t)) {
    }

    const std::filesystem::path outbox;
    const BoardClient board;
    const std::string name;

    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable ended;
    TellPlayer tell_player; // let go at stop: the player may be gone
    bool work = true;       // the outbox has races to send
    bool started = false;
    bool stopping = false;
    bool finished = false;
    Clock::time_point deadline = Clock::time_point::max();
    std::stop_source cancel; // asked at the grace's end: ends the exchange under way

    struct Awaited {
        std::string id;
        Clock::time_point until;
    };
    std::vector<Awaited> awaited; // the sender's thread's own

    void tell(const std::string& text) {
        const std::lock_guard hold(lock);
        if (tell_player) tell_player(text);
    }
    bool cancelled() const { return cancel.stop_requested(); }
    std::chrono::milliseconds timeout() {
        const std::lock_guard hold(lock);
        if (!stopping) return exchange_timeout;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return std::clamp(left, std::chrono::milliseconds(1),
                          std::chrono::milliseconds(exchange_timeout));
    }

    void run();
    void send_outbox();
    void ask_verdicts();
};

void BoardSender::State::send_outbox() {
    for (const auto& file : outbox_races(outbox)) {
        if (cancelled()) return;
        const auto bytes = file_bytes(file);
        std::error_code error;
        if (!bytes) continue;
        const BoardUpload sent = board.upload(*bytes, name, timeout(), cancel.get_token());
        switch (sent.kind) {
        case BoardUpload::Kind::taken:
            std::filesystem::remove(file, error);
            awaited.push_back({sent.id, Clock::now() + verdict_wait});
            break;
        case BoardUpload::Kind::refused:
            std::filesystem::remove(file, error);
            tell("the board refused the race: " + sent.text);
            break;
        case BoardUpload::Kind::later:
            // The rest would fare no better now: they all wait for the next start.
            if (!cancelled())
                tell("the board did not take the race, sent at the next start: " + sent.text);
            return;
        }
    }
}

void BoardSender::State::ask_verdicts() {
    const auto now = Clock::now();
    std::erase_if(awaited, [&](const Awaited& race) {
        if (now >= race.until) return true;
        const BoardVerdict verdict = board.verdict(race.id, exchange_timeout, cancel.get_token());
        if (verdict.kind == BoardVerdict::Kind::queued ||
            verdict.kind == BoardVerdict::Kind::unknown)
            return false;
        tell(verdict.text);
        return true;
    });
}

void BoardSender::State::run() {
    for (;;) {
        bool sending = false;
        {
            std::unique_lock hold(lock);
            const auto ready = [this] { return work || stopping; };
            if (awaited.empty())
                wake.wait(hold, ready);
            else
                wake.wait_for(hold, verdict_poll, ready);
            if (stopping && !work) break;
            sending = work;
            work = false;
        }
        if (sending) send_outbox();
        {
            const std::lock_guard hold(lock);
            if (stopping) break;
        }
        ask_verdicts();
    }
    const std::lock_guard hold(lock);
    finished = true;
    ended.notify_all();
}

BoardSender::BoardSender(std::filesystem::path outbox, BoardClient board, std::string name,
                         TellPlayer tell)
    : state_(std::make_shared<State>(std::move(outbox), std::move(board), std::move(name),
                                     std::move(tell))) {}

BoardSender::~BoardSender() {
    stop(exit_grace);
}

void BoardSender::start() {
    const std::lock_guard hold(state_->lock);
    if (state_->started || state_->stopping) return;
    state_->started = true;
    thread_ = std::thread([state = state_] { state->run(); });
}

void BoardSender::send(const Replay& won) {
    try {
        save_replay(state_->outbox, won, std::time(nullptr));
    } catch (const std::exception& e) {
        state_->tell(std::string("the race is not sent to the board: ") + e.what());
        return;
    }
    const std::lock_guard hold(state_->lock);
    state_->work = true;
    state_->wake.notify_all();
}

void BoardSender::keep(const Replay& replay, const std::optional<Record>& record) {
    if (record) send(replay);
}

void BoardSender::stop(std::chrono::milliseconds grace) {
    {
        std::unique_lock hold(state_->lock);
        if (state_->stopping) return;
        state_->stopping = true;
        state_->deadline = Clock::now() + grace;
        state_->wake.notify_all();
        if (state_->started)
            state_->ended.wait_until(hold, state_->deadline, [this] { return state_->finished; });
        state_->tell_player = nullptr;
    }
    // An exchange still under way is given up now, and the thread ends with it: nothing it
    // uses may go while it runs, at exit least of all.
    state_->cancel.request_stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace rr
