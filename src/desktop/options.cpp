#include "desktop/options.hpp"

#include <CLI/CLI.hpp>

#include "desktop/settings.hpp"
#include "desktop/whole_number.hpp"
#include "hosts/common/host_keys.hpp"

namespace rr {

namespace {

// The exit status of a command line the game does not understand.
constexpr int usage_status = 2;

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    CLI::App app("ROADRUMBLER, an arcade racing game: dodge the bricks for a hundred rows.",
                 "roadrumbler");
    app.footer("Keys while playing:\n" + host_keys_text(true) +
               "\n"
               "The window, its scale, the volume and the mute are remembered between runs in\n"
               "$XDG_CONFIG_HOME/roadrumbler/roadrumbler.ini (~/.config/roadrumbler/ by default).\n"
               "The options above apply to this run only; what is changed while playing\n"
               "is remembered.");

    // Options that do something instead of playing. Each ends the run with what it prints.
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", "roadrumbler " ROADRUMBLER_VERSION,
                         "Print the version and exit");
    bool records = false;
    app.add_flag("--records", records, "Print the ten best times of the races won and exit");
    std::string replay;
    std::string verify;
    CLI::Option* replay_option =
        app.add_option("--replay", replay, "Watch the race a replay file holds, then exit")
            ->type_name("FILE");
    CLI::Option* verify_option =
        app.add_option("--verify", verify,
                       "Run a replay file's race again with no window and tell whether it holds")
            ->type_name("FILE");

    // A flag is given or not: "--mute=no" is refused rather than read as not muting.
    app.option_defaults()->disable_flag_override();
    bool fullscreen = false;
    bool window = false;
    bool mute = false;
    bool no_autopause = false;
    int scale = 0;
    int volume = 0;
    app.add_flag("--fullscreen", fullscreen, "Start in fullscreen (Alt+Enter or F11 toggles it)");
    app.add_flag("--window", window, "Start in a window");
    CLI::Option* scale_option =
        app.add_option("--scale", scale,
                       "The window's size: N times 640x480, 1 to " + std::to_string(max_scale))
            ->type_name("N")
            ->transform(whole_number(1, max_scale));
    app.add_flag("--integer-scale", line.integer_scale,
                 "Scale by whole factors only, not to fill the screen");
    CLI::Option* volume_option = app.add_option("--volume", volume, "Sound volume, 0 to 100")
                                     ->type_name("N")
                                     ->transform(whole_number(0, 100));
    app.add_flag("--mute", mute, "Start with the sound off");
    app.add_flag("--no-autopause", no_autopause, "Play on when the window loses focus");
    app.get_formatter()->column_width(20);

    const auto refuse = [&line, &app](const std::string& why) {
        line.action = CommandLine::Action::leave;
        line.status = usage_status;
        line.err = "roadrumbler: " + why + "\n\n" + app.help();
        return line;
    };
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        line.action = CommandLine::Action::leave;
        line.out = app.help();
        return line;
    } catch (const CLI::CallForVersion& version) {
        line.action = CommandLine::Action::leave;
        line.out = std::string(version.what()) + "\n";
        return line;
    } catch (const CLI::ParseError& error) {
        return refuse(error.what());
    }
    if (fullscreen && window) return refuse("--fullscreen and --window: choose one");
    if (records + replay_option->count() + verify_option->count() > 1)
        return refuse("--records, --replay and --verify: choose one");
    if (records) line.action = CommandLine::Action::records;
    if (replay_option->count() > 0) {
        line.action = CommandLine::Action::replay;
        line.replay = replay;
    }
    if (verify_option->count() > 0) {
        line.action = CommandLine::Action::verify;
        line.replay = verify;
    }

    if (fullscreen || window) line.fullscreen = fullscreen;
    if (scale_option->count() > 0) line.scale = scale;
    if (volume_option->count() > 0) line.volume = volume;
    if (mute) line.mute = true;
    line.autopause = !no_autopause;
    return line;
}

} // namespace rr
