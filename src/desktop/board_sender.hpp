#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "desktop/board_client.hpp"
#include "desktop/record_keeper.hpp"
#include "replays/race_keeper.hpp"
#include "replays/replay.hpp"

namespace rr {

// The outbox beside the records: $XDG_DATA_HOME/roadrumbler/outbox/.
std::filesystem::path outbox_folder();

// Sends the races won to a board from a thread of its own, so that the game never waits for
// the network. Each race is first kept in `outbox` and leaves it only when the board has it
// or has refused its bytes for good; a race the board could not take (no answer, busy)
// stays there for the next start. What the board says of each race is told through `tell`,
// from the sender's thread. As a keeper, it sends each race won the moment it is won: its
// replay ends there, whole, and the verdict may come while the win screen shows.
class BoardSender : public RaceKeeper {
  public:
    BoardSender(std::filesystem::path outbox, BoardClient board, std::string name, TellPlayer tell);
    // Stops as stop(exit_grace) does.
    ~BoardSender() override;
    BoardSender(const BoardSender&) = delete;
    BoardSender& operator=(const BoardSender&) = delete;

    // How long the program waits for the board at exit.
    static constexpr std::chrono::milliseconds exit_grace{2000};

    // Starts the thread, which first sends what earlier runs left in the outbox.
    void start();

    // Keeps a race won in the outbox and has it sent; never waits for the network. A race
    // that cannot be kept is told and not sent.
    void send(const Replay& won);

    // A race won is sent; the others are not the board's.
    void keep(const Replay& replay, const std::optional<Record>& record) override;
    // The race the board has is the one keep was given: a longer replay of it would be
    // other bytes, and a second entry.
    void lengthen(const Replay&) override {}

    // Sends what is in hand for at most `grace`, then leaves the rest in the outbox and tells
    // nothing more. An exchange still under way by then is given up, and the thread is
    // waited for as it ends, promptly.
    void stop(std::chrono::milliseconds grace);

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace rr
