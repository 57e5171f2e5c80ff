// Plays the game on the headless host and writes a picture of each of its screens into a
// folder: the title, the menu with ABOUT highlighted, the instructions, the about screen, a
// race in progress, a hit, the win screen and the lose screen. A scripted player types at
// the menus and drives two races, one won and one lost; virtual time makes them quick.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/screen_image.hpp"
#include "headless_game.hpp"

namespace {

using namespace rr;

constexpr KeyCode key_space = KeyCode::ascii(' ');

class Tour {
  public:
    explicit Tour(std::filesystem::path folder) : folder_(std::move(folder)) {
        plan_ = {
            wait_a_frame(), // the menu draws its highlight after its first poll
            take("title", Next::title),
            type(key_down),
            type(key_down),
            take("menu", Next::title),
            type(key_up),
            type(key_enter),
            take("instructions", Next::instructions),
            type(key_space),
            type(key_down),
            type(key_down),
            type(key_enter),
            take("about", Next::about),
            type(key_space),
            type(key_enter),
            drive(Goal::win),
            take("win", Next::win),
            type(key_space),
            type(key_enter),
            drive(Goal::lose),
            take("lose", Next::lose),
            type(key_space),
            type(key_up),
            type(key_enter),
        };
        game_.host.set_frame_limit(200000);
        game_.host.on_frame([this](std::int64_t) { frame(); });
    }

    // Runs the game from start-up to EXIT through the whole plan.
    void run() {
        try {
            game_.play(Next::title, [this](Next screen) { screen_ = screen; });
        } catch (const QuitRequested&) {
            throw std::runtime_error("the game did not reach EXIT in time");
        }
        if (step_ != plan_.size()) throw std::runtime_error("the game ended before the plan did");
    }

  private:
    // A step of the plan runs at a frame with no key waiting: it gives true once done. A step
    // that types or waits ends that frame's work, so the game moves on before the next one.
    struct Step {
        std::function<bool()> act;
        bool ends_frame;
    };
    enum class Goal { win, lose };

    void frame() {
        while (step_ < plan_.size() && game_.m.keys().size() == 0) {
            const Step& step = plan_[step_];
            if (!step.act()) return;
            ++step_;
            if (step.ends_frame) return;
        }
    }

    Step take(std::string name, Next screen) {
        return {[this, name, screen] {
                    if (screen_ != screen)
                        throw std::runtime_error("not on the screen for " + name);
                    save(name);
                    return true;
                },
                false};
    }

    Step wait_a_frame() {
        return {[] { return true; }, true};
    }

    Step type(KeyCode key) {
        return {[this, key] { return game_.m.keys().push(key); }, true};
    }

    // Drives one race to its end. Both races speed up to 6 first; the lost one steers into
    // the first brick of every row. The won one dodges, except that after the picture of the
    // race in progress it steers into two bricks, and takes the picture of the second hit as
    // the brick meets the car.
    Step drive(Goal goal) {
        return {[this, goal] {
                    if (screen_ != Next::race) return true;
                    const RaceState& race = game_.game.race;
                    if (goal == Goal::win && race.rows_passed >= 5 && race.row_y >= 150)
                        save_once("race");
                    const bool seek = goal == Goal::lose || (taken("race") && race.damage < 2);
                    KeyCode key = seek ? autopilot::seek(race) : autopilot::dodge(race);
                    if (seek && key.empty() && race.damage == 1 && about_to_hit()) save_once("hit");
                    if (key.empty() && race.speed < 6) key = key_up;
                    if (!key.empty()) game_.m.keys().push(key);
                    return false;
                },
                false};
    }

    // The pixel the race probes above the car is no longer field colour: a brick is there.
    bool about_to_hit() const {
        return game_.m.screen().at(static_cast<int>(game_.game.race.car_x) + 32, 299) !=
               field_colour;
    }

    bool taken(const std::string& name) const {
        for (const std::string& t : taken_)
            if (t == name) return true;
        return false;
    }
    void save_once(const std::string& name) {
        if (!taken(name)) save(name);
    }
    void save(const std::string& name) {
        write_png(folder_ / (name + ".png"), screen_image(game_.m.screen()));
        taken_.push_back(name);
    }

    std::filesystem::path folder_;
    HeadlessGame game_;
    Next screen_ = Next::title;
    std::vector<Step> plan_;
    std::size_t step_ = 0;
    std::vector<std::string> taken_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screenshots FOLDER\n", stderr);
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        Tour tour(argv[1]);
        tour.run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshots: %s\n", e.what());
        return 1;
    }
}
