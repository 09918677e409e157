// SPDX-License-Identifier: MIT
#include "platform/program_end.hpp"

#include <cstring>

namespace platform {

// Turns both ways of ending into exceptions; strerror makes the errno a readable reason.
void end_program(const std::string& message) {
    throw ProgramEnd(message);
}

void end_on_write_failure(const std::string& file, int error) {
    throw WriteFailure(file, std::strerror(error));
}

} // namespace platform
