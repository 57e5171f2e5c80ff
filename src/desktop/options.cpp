#include "desktop/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/folders.hpp"
#include "hosts/input/host_keys.hpp"

namespace rr {

namespace {

// The exit status of a command line the game does not understand.
constexpr int usage_status = 2;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Takes what the settings file would take for the setting, and says what is wrong with the
// rest as the file's messages do ("'13' is out of range 0..12").
CLI::Validator value_of(const SettingRow& row) {
    return CLI::Validator(
        [&row](std::string& text) -> std::string {
            Settings scratch;
            const std::string wrong = read_value(row, text, scratch);
            return wrong.empty() ? "" : "'" + text + "' " + wrong;
        },
        "");
}

// An option's help, with the keys that change its setting while playing.
std::string with_keys(std::string_view help, std::string_view setting) {
    const std::string keys = keys_changing(setting, true);
    return std::string(help) + (keys.empty() ? "" : " (" + keys + " toggles it)");
}

// A setting's options as CLI11 counts them.
struct GivenBy {
    const SettingRow* row;
    CLI::Option* on = nullptr;  // a flag that sets it to true, or an option with a value
    CLI::Option* off = nullptr; // a flag that sets it to false
    std::string value = {};
    bool on_given = false, off_given = false;
};

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    CLI::App app("ROADRUMBLER, an arcade racing game: dodge the bricks for a hundred rows.",
                 "roadrumbler");
    app.footer("Keys while playing:\n" + host_keys_text(true) +
               "\n"
               "The settings are kept between runs in\n" +
               settings_file_shown() +
               ",\n"
               "a line for each of the options above. The options apply to this run only; what\n"
               "is changed while playing (fullscreen, mute, the window's size and place) is\n"
               "remembered.");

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

    // The settings' options. A flag is given or not: "--mute=no" is refused rather than read
    // as not muting.
    app.option_defaults()->disable_flag_override();
    std::vector<GivenBy> options;
    options.reserve(settings_table.size());
    for (const SettingRow& row : settings_table) {
        GivenBy& by = options.emplace_back(GivenBy{&row});
        std::visit(Overloaded{[&](const FlagSetting& s) {
                                  if (!s.on.name.empty())
                                      by.on = app.add_flag(std::string(s.on.name), by.on_given,
                                                           with_keys(s.on.help, row.key));
                                  if (!s.off.name.empty())
                                      by.off = app.add_flag(std::string(s.off.name), by.off_given,
                                                            std::string(s.off.help));
                              },
                              [&](const WholeSetting& s) {
                                  if (s.option.name.empty()) return;
                                  by.on = app.add_option(std::string(s.option.name), by.value,
                                                         std::string(s.option.help) + " (" +
                                                             value_range(row) + ")")
                                              ->type_name("N")
                                              ->check(value_of(row));
                              },
                              [](const PlaceSetting&) {}},
                   row.kind);
    }
    app.get_formatter()->column_width(20);

    const auto refuse = [&line, &app](const std::string& why) {
        line.action = CommandLine::Action::leave;
        line.status = usage_status;
        line.err = "roadrumbler: " + why + "\n\n" + app.help();
        return line;
    };
    // "--" ends the options: what follows is a file's name even when it starts with a dash,
    // the file of the --replay or --verify just before it.
    std::vector<std::string> options_given(args.begin(), std::find(args.begin(), args.end(), "--"));
    if (options_given.size() < args.size()) {
        const std::size_t operands = args.size() - options_given.size() - 1;
        const bool takes_file = !options_given.empty() && (options_given.back() == "--replay" ||
                                                           options_given.back() == "--verify");
        if (operands > 1 || (operands == 1 && !takes_file))
            return refuse("after --, only the FILE of --replay or --verify");
        if (operands == 1) options_given.back() += "=" + args.back();
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(options_given.rbegin(), options_given.rend());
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

    for (const GivenBy& by : options) {
        const bool on = by.on && by.on->count() > 0, off = by.off && by.off->count() > 0;
        if (on && off)
            return refuse(by.on->get_name() + " and " + by.off->get_name() + ": choose one");
        if (!on && !off) continue;
        const bool flag = std::holds_alternative<FlagSetting>(by.row->kind);
        read_value(*by.row, flag ? (on ? "true" : "false") : by.value, line.settings);
        line.given.push_back(by.row->key);
    }
    return line;
}

} // namespace rr
