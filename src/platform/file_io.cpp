// SPDX-License-Identifier: MIT
#include "platform/file_io.hpp"

#include "platform/interrupt.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

// Wraps open, read and write so that a call cut short with EINTR goes through check_stop, which
// may end the program, and is then made again; other errors reach the caller in errno.
int open_file(const std::string& name, int flags, mode_t mode) {
    for (;;) {
        int file = ::open(name.c_str(), flags, mode);
        if (file >= 0 || errno != EINTR) return file;
        check_stop();
    }
}

ssize_t read_file(int file, char* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = ::read(file, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
        check_stop();
    }
}

bool write_file(int file, const char* bytes, std::size_t size, std::size_t& written) {
    written = 0;
    while (written < size) {
        ssize_t sent = ::write(file, bytes + written, size - written);
        if (sent < 0 && errno == EINTR) {
            check_stop();
            continue;
        }
        // A write that returns 0 sets no errno, so the caller is given a reason here.
        if (sent == 0) errno = ENOSPC;
        if (sent <= 0) return false;
        written += static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace platform
