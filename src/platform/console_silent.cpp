// SPDX-License-Identifier: MIT
#include "platform/console_silent.hpp"

#include "platform/program_end.hpp"

namespace platform {

// Ends the run instead of returning a key, also when reached through wait_key_pending.
int SilentConsole::read_key() {
    end_program("A run without the dialogue has no keyboard to answer a question.\n");
}

} // namespace platform
