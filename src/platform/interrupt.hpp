// SPDX-License-Identifier: MIT
// Ctrl-C, Ctrl-\, SIGTERM, SIGHUP and a CPU time limit end the program cleanly: the handler
// only raises a flag, and the program ends at its next key wait, file write or table read,
// through the normal way out.
#pragma once

namespace platform {

// Installs the handlers for SIGINT, SIGQUIT, SIGTERM, SIGHUP and SIGXCPU, and ignores SIGPIPE
// and SIGXFSZ, so that a write past the file-size limit fails as a write.
void install_stop_handlers();
// True once one of those signals arrived.
bool stop_requested();
// Ends the program when a signal arrived.
void check_stop();
// A flag that turns non-zero once a stop is asked for, for library waits that poll one.
int* stop_flag();
// Clears the flag (tests).
void reset_stop();

} // namespace platform
