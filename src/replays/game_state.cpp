#include "replays/game_state.hpp"

#include <array>
#include <cstring>

#include "replays/replay_file.hpp"
#include "replays/state_hash.hpp"

namespace rr {

namespace {

constexpr std::size_t race_numbers = 15;

// RaceState's numbers in their order.
template <typename Race>
auto numbers_of(Race& r) {
    return std::array{&r.speed,        &r.max_speed,    &r.min_speed,    &r.throttle_count,
                      &r.car_x,        &r.row_y,        &r.rows_passed,  &r.damage,
                      &r.brick_col[0], &r.brick_col[1], &r.brick_col[2], &r.brick_col[3],
                      &r.brick_col[4], &r.minutes,      &r.minute_start};
}

std::vector<std::uint8_t> race_bytes(const RaceState& race) {
    std::vector<std::uint8_t> out;
    for (const float* f : numbers_of(race)) {
        std::uint32_t bits;
        std::memcpy(&bits, f, sizeof bits);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> game_state_of(const Game& game) {
    std::vector<std::uint8_t> out = race_bytes(game.race);
    out.push_back(static_cast<std::uint8_t>(game.time_format.size()));
    out.insert(out.end(), game.time_format.begin(), game.time_format.end());
    return out;
}

void restore_game_state(Game& game, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t floats = 4 * race_numbers;
    if (bytes.size() < floats + 1 || bytes.size() != floats + 1 + bytes[floats])
        throw ReplayError("damaged replay: the race's state is not whole");
    const auto numbers = numbers_of(game.race);
    for (std::size_t n = 0; n < race_numbers; ++n) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[4 * n + i]) << (8 * i);
        std::memcpy(numbers[n], &v, sizeof v);
    }
    game.time_format.assign(bytes.begin() + floats + 1, bytes.end());
}

std::uint64_t race_state_hash(const Screen& screen, const RaceState& race) {
    StateHash hash;
    add_screen(hash, screen);
    return hash.add(race_bytes(race)).value();
}

} // namespace rr
