// SPDX-License-Identifier: MIT
// The command line: the program needs no option to run; those it takes are GNU style. The options
// of a run without the dialogue give the answers the menu and the prompts would ask for.
#pragma once

#include "program/state.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flow {

// The answers of a run without the dialogue, as the menu and the prompts would take them.
struct Answers {
    program::dos_int size = 8; // map rows: 8, 16 or 24
    bool printer = false;      // false: disk output
    int levels = 1;
    // One a level, the last repeated for the levels after it.
    std::vector<program::dos_int> character_levels;
};

// What a run is asked to do differently from its defaults.
struct Options {
    // The run's seed; without one the clock gives it.
    std::optional<std::uint32_t> seed;
    // The themed set of tables to play; empty: the shipped set.
    std::string theme;
    // Given: the run has no dialogue and needs no terminal.
    std::optional<Answers> answers = std::nullopt;
    // The folder the files are written into; empty: the working folder.
    std::string directory = "";
    // No table entry twice in a level while its table has others left.
    bool fresh = false;
    // The program as the user started it (its argv[0]), for the commands the notice prints.
    std::string program = "vorlantic";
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

} // namespace flow
