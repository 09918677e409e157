// SPDX-License-Identifier: MIT
#include "flow/options.hpp"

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

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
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
        if (arg == "--seed" || arg.rfind("--seed=", 0) == 0) {
            std::string value;
            if (arg == "--seed") {
                if (at + 1 == args.size()) return failed("option '--seed' needs a number");
                value = args[++at];
            } else {
                value = arg.substr(7);
            }
            line.options.seed = seed_value(value);
            if (!line.options.seed)
                return failed("the seed must be a whole number from 0 to 4294967295, not '" +
                              value + "'");
            continue;
        }
        if (arg.rfind("-", 0) == 0 && arg != "-") return failed("unknown option '" + arg + "'");
        return failed("unexpected argument '" + arg + "'");
    }
    return line;
}

std::string usage() {
    return "Usage: vorlantic [--seed N]\n"
           "A random dungeon builder for gamemasters of pen-and-paper role-playing games.\n"
           "It runs in a terminal of at least 80x25: choose the map size and the output on\n"
           "its menu, then how many levels to build and, for each level, the level of the\n"
           "player characters.\n"
           "\n"
           "Options:\n"
           "  --seed N    build the dungeon of seed N (0 to 4294967295) again: the same seed\n"
           "              and the same answers give the same files; the closing notice\n"
           "              names the seed of every run\n"
           "  --help      show this text and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "Files: with disk output each level is written to DLEV<n>.MOD in the current\n"
           "folder; with printer output each level is one job on the default CUPS printer,\n"
           "or DLEV<n>.PRN in the current folder where it cannot be printed.\n"
           "Tables: each table file (level1.tbl ... contents.tbl) is looked for in the\n"
           "current folder first, then among the tables installed with the program.\n"
           "See vorlantic(6) for more.\n";
}

std::string version() {
    return "vorlantic " VORLANTIC_VERSION "\n";
}

} // namespace flow
