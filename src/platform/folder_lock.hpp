// SPDX-License-Identifier: MIT
// One run at a time in a folder: two runs would write their levels into the same DLEV files.
#pragma once

#include <string>

namespace platform {

enum class FolderLock {
    held,        // this run holds the lock until it ends
    taken,       // another run holds it
    unavailable, // the folder cannot be locked at all; why says what stood in the way
};

// Takes the run's lock on the folder it writes in (the working folder, or the one -C names).
// The system drops it when the process ends, so no stale lock is ever left, and it needs no
// rights on the folder beyond entering it.
FolderLock lock_working_folder(std::string& why);

} // namespace platform
