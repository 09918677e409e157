// SPDX-License-Identifier: MIT
// The command line: the program needs no option to run; the few it takes are GNU style.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flow {

// What a run is asked to do differently from its defaults.
struct Options {
    // The run's seed; without one the clock gives it.
    std::optional<std::uint32_t> seed;
    // The themed set of tables to play; empty: the shipped set.
    std::string theme;
};

// What the command line asks for.
struct CommandLine {
    enum class Action { run, help, version, error };
    Action action = Action::run;
    Options options;
    std::string error; // with Action::error: what is wrong, for the user
};

// Reads the arguments after the program's name; a theme must be one of those named.
CommandLine parse_command_line(const std::vector<std::string>& args,
                               const std::vector<std::string>& themes = {});

// The --help text, listing the themes, and the --version line, each ending in a line end.
std::string usage();
std::string version();

} // namespace flow
