// SPDX-License-Identifier: MIT
// A CPU time limit whose soft and hard values are one (a plain `ulimit -t` in bash sets both)
// ends a process with SIGKILL when it runs out, with no SIGXCPU before it to stop on. Lowering
// the soft limit below the hard one gives the run that time to end as a stop.
#pragma once

namespace platform {

// Lowers a soft CPU time limit that equals its hard one by half of it, five seconds at the
// most (a limit of one second is left alone). Lowering a soft limit needs no right.
void leave_time_to_stop();

} // namespace platform
