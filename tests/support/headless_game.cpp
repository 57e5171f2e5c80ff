#include "headless_game.hpp"

#include <algorithm>

#include "race/race.hpp"
#include "screens/flow.hpp"

namespace rr {

void HeadlessGame::play(Next first, const std::function<void(Next)>& entering) {
    run_screens(first, game, entering);
}

void HeadlessGame::start_race() {
    set_restart_values(game);
    prepare_race(game);
    draw_race_screen(game);
}

void HeadlessGame::type_each_frame(std::function<KeyCode()> pick) {
    host.on_frame([this, pick = std::move(pick)](std::int64_t) {
        const KeyCode key = pick();
        if (!key.empty()) m.keys().push(key);
    });
}

namespace autopilot {

int lane_of(const RaceState& race) {
    return static_cast<int>(race.car_x / lane_width);
}

bool has_brick(const RaceState& race, int lane) {
    return std::find(race.brick_col.begin(), race.brick_col.end(), static_cast<float>(lane)) !=
           race.brick_col.end();
}

KeyCode toward(const RaceState& race, int lane) {
    if (lane_of(race) < lane) return key_right;
    if (lane_of(race) > lane) return key_left;
    return key_none;
}

int free_lane(const RaceState& race) {
    for (int d = 0; d < lanes; ++d)
        for (const int lane : {lane_of(race) - d, lane_of(race) + d})
            if (lane >= 0 && lane < lanes && !has_brick(race, lane)) return lane;
    return lane_of(race);
}

KeyCode dodge(const RaceState& race) {
    return toward(race, free_lane(race));
}

KeyCode seek(const RaceState& race) {
    return toward(race, static_cast<int>(race.brick_col[0]));
}

} // namespace autopilot

} // namespace rr
