#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "desktop/record_keeper.hpp"
#include "replays/race_keeper.hpp"

namespace rr {

// What the desktop does with each race: its replay kept in `folder` (replays_folder() when
// not given), and a race won appended to `records` (records_path() when not given) naming
// its replay, the replay first so that no record names a file that is not there. A record
// that cannot be written takes its replay back, so that no replay of a race won is left
// without its record; a race won whose replay cannot be written is recorded without one.
// Whatever fails is told through `tell` and the game goes on.
class FolderKeeper : public RaceKeeper {
  public:
    explicit FolderKeeper(std::optional<std::filesystem::path> records = std::nullopt,
                          std::optional<std::filesystem::path> folder = std::nullopt,
                          TellPlayer tell = tell_on_stderr);

    void keep(const Replay& replay, const std::optional<Record>& record) override;
    void lengthen(const Replay& replay) override;

  private:
    std::filesystem::path folder() const;

    std::optional<std::filesystem::path> records_;
    std::optional<std::filesystem::path> folder_;
    TellPlayer tell_;
    std::string won_; // the replay of the race won last, while its win screen runs
};

} // namespace rr
