// SPDX-License-Identifier: MIT
// The program driver: start-up, the menu, the levels prompt, the level loop and shutdown.
#pragma once

#include "flow/options.hpp"

#include <string>

namespace flow {

// How a run ended: the text for standard output once the terminal is restored, and the exit
// status: 1 after a run with the dialogue, however it ended; without it 0 when every level was
// written and 1 otherwise.
struct RunResult {
    std::string message;
    int status = 1;
};

// Runs the program on the installed console and printer device and restores the console on
// every way out (a normal end, a fatal condition, a signal).
RunResult run_program(const Options& options = {});

} // namespace flow
