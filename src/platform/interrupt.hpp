// SPDX-License-Identifier: MIT
// Ctrl-C, Ctrl-\, SIGTERM and SIGHUP end the program cleanly: the handler only raises a flag, and
// the program ends at its next key wait, file write or table read, through the normal way out.
#pragma once

namespace platform {

// Installs the handlers for SIGINT, SIGQUIT, SIGTERM and SIGHUP.
void install_stop_handlers();
// True once one of those signals arrived.
bool stop_requested();
// Ends the program when a signal arrived.
void check_stop();
// Clears the flag (tests).
void reset_stop();

} // namespace platform
