// SPDX-License-Identifier: MIT
// One run at a time in a folder: two runs would write their levels into the same DLEV files.
#pragma once

namespace platform {

// Takes the run's lock on the working folder, an advisory lock that the system drops when the
// process ends, so no stale lock is ever left. False when another run holds it; where the
// folder cannot be locked at all (a file system without locks) the run goes on unlocked.
bool lock_working_folder();

} // namespace platform
