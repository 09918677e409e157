// SPDX-License-Identifier: MIT
#include "platform/folder_lock.hpp"

#include "platform/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace platform {

bool lock_working_folder() {
    // The folder itself carries the lock: nothing is made in it, and the descriptor stays open
    // for the rest of the run.
    int folder = open_file(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return true;
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return false;
        if (errno != EINTR) return true;
    }
    return true;
}

} // namespace platform
