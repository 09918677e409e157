// SPDX-License-Identifier: MIT
#include "flow/options.hpp"

#include "platform/table_path.hpp"

#include <algorithm>
#include <limits>

#ifndef VORLANTIC_VERSION
#define VORLANTIC_VERSION "unknown"
#endif

namespace flow {
namespace {

constexpr std::uint64_t MOST_SEED = std::numeric_limits<std::uint32_t>::max();

// A seed is plain decimal digits, 0 to 4294967295.
std::optional<std::uint32_t> seed_value(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    if (value > MOST_SEED) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

CommandLine failed(std::string why) {
    CommandLine line;
    line.action = CommandLine::Action::error;
    line.error = std::move(why);
    return line;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when it has none.
bool option_value(const std::vector<std::string>& args, std::size_t& at, const std::string& name,
                  std::string& value) {
    const std::string& arg = args[at];
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (at + 1 == args.size()) return false;
    value = args[++at];
    return true;
}

std::string theme_list(const std::vector<std::string>& themes) {
    std::string list;
    for (const std::string& theme : themes)
        list += (list.empty() ? "" : ", ") + theme;
    return list.empty() ? "none" : list;
}

bool is_option(const std::string& arg, const std::string& name) {
    return arg == name || arg.rfind(name + "=", 0) == 0;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args,
                               const std::vector<std::string>& themes) {
    CommandLine line;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        }
        if (is_option(arg, "--seed")) {
            std::string value;
            if (!option_value(args, at, "--seed", value))
                return failed("option '--seed' needs a number");
            line.options.seed = seed_value(value);
            if (!line.options.seed)
                return failed("the seed must be a whole number from 0 to 4294967295, not '" +
                              value + "'");
            continue;
        }
        if (is_option(arg, "--theme")) {
            std::string value;
            if (!option_value(args, at, "--theme", value))
                return failed("option '--theme' needs a theme's name; the themes are: " +
                              theme_list(themes));
            if (std::find(themes.begin(), themes.end(), value) == themes.end())
                return failed("unknown theme '" + value +
                              "'; the themes are: " + theme_list(themes));
            line.options.theme = value;
            continue;
        }
        if (arg.rfind("-", 0) == 0 && arg != "-") return failed("unknown option '" + arg + "'");
        return failed("unexpected argument '" + arg + "'");
    }
    return line;
}

std::string usage() {
    std::string themes;
    for (const platform::Theme& theme : platform::themes())
        themes += "  " + theme.name +
                  std::string(std::max<std::size_t>(16 - theme.name.size(), 1), ' ') + theme.about +
                  "\n";
    return "Usage: vorlantic [--seed N] [--theme NAME]\n"
           "A random dungeon builder for gamemasters of pen-and-paper role-playing games.\n"
           "It runs in a terminal of at least 80x25: choose the map size and the output on\n"
           "its menu, then how many levels to build and, for each level, the level of the\n"
           "player characters.\n"
           "\n"
           "Options:\n"
           "  --seed N        build the dungeon of seed N (0 to 4294967295) again: the same\n"
           "                  seed and the same answers give the same files; the closing\n"
           "                  notice names the seed of every run\n"
           "  --theme NAME    play a themed set of tables (see below)\n"
           "  --help          show this text and exit\n"
           "  --version       show the version and exit\n"
           "\n"
           "Files: with disk output each level is written to DLEV<n>.MOD in the current\n"
           "folder; with printer output each level is one job on the default CUPS printer,\n"
           "or DLEV<n>.PRN in the current folder where it cannot be printed.\n"
           "Tables: each table file (level1.tbl ... contents.tbl) is looked for in the\n"
           "current folder first, then in the theme's folder, then among the tables\n"
           "installed with the program.\n" +
           (themes.empty() ? std::string() : "\nThemes:\n" + themes) +
           "\nSee vorlantic(6) for more.\n";
}

std::string version() {
    return "vorlantic " VORLANTIC_VERSION "\n";
}

} // namespace flow
