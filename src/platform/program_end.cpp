// SPDX-License-Identifier: MIT
#include "platform/program_end.hpp"

namespace platform {

void end_program(const std::string& message) {
    throw ProgramEnd(message);
}

} // namespace platform
