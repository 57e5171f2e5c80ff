#include "desktop/board_commands.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "replays/replay_file.hpp"

namespace rr {

namespace {

using Clock = std::chrono::steady_clock;

// How long a verdict is waited for, and how often it is asked.
constexpr std::chrono::seconds verdict_wait{30};
constexpr std::chrono::milliseconds verdict_poll{250};

} // namespace

int submit_replay_file(const std::filesystem::path& file, const BoardClient& board,
                       const std::string& name, std::ostream& out, std::ostream& err) {
    const auto until = Clock::now() + verdict_wait;
    // The bytes as they are, one more than a replay may hold so the board tells it too long:
    // the board, not this copy of the game, judges them.
    std::ifstream in(file, std::ios::binary);
    std::string bytes(max_replay_bytes + 1, '\0');
    if (in) in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in && !in.eof()) {
        err << "roadrumbler: cannot read " << file.string() << ": " << std::strerror(errno) << "\n";
        return 2;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));

    const BoardUpload sent = board.upload(bytes, name, std::chrono::seconds(10));
    if (sent.kind == BoardUpload::Kind::later) {
        err << "roadrumbler: the board did not take the race: " << sent.text << "\n";
        return 1;
    }
    if (sent.kind == BoardUpload::Kind::refused) {
        out << "the board refused the race: " << sent.text << "\n";
        return 4;
    }
    while (Clock::now() < until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        const BoardVerdict verdict = board.verdict(
            sent.id, std::min<std::chrono::milliseconds>(left, std::chrono::seconds(10)));
        if (verdict.kind == BoardVerdict::Kind::ranked ||
            verdict.kind == BoardVerdict::Kind::judged) {
            out << verdict.text << "\n";
            return 0;
        }
        if (verdict.kind == BoardVerdict::Kind::refused) {
            out << verdict.text << "\n";
            return 4;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(verdict_poll, until - Clock::now()));
    }
    out << "queued\n";
    return 3;
}

int print_board(const BoardClient& board, std::ostream& out, std::ostream& err) {
    std::string failure;
    const auto best = board.best(10, failure);
    if (!best) {
        err << "roadrumbler: the board does not answer: " << failure << "\n";
        return 1;
    }
    out << board_table(*best);
    return 0;
}

} // namespace rr
