// SPDX-License-Identifier: MIT
// How the program ends from deep inside a routine: the condition is thrown up to main, which
// restores the terminal, delivers what the printer holds, writes the message and exits with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class ProgramEnd : public std::runtime_error {
  public:
    // message is written to standard output as it stands (ending in its own line end), after
    // the terminal is restored.
    explicit ProgramEnd(const std::string& message) : std::runtime_error(message) {}
};

// Ends the program with the message.
[[noreturn]] void end_program(const std::string& message);

} // namespace platform
