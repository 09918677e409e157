// SPDX-License-Identifier: MIT
// The file calls every file of the program goes through. A call that a signal interrupts ends
// the program when the signal asked it to stop, and is made again otherwise, so an open or a
// read that waits (a FIFO, a terminal) never keeps a stop from ending the run.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform {

// open(2): the descriptor, or -1 with errno set.
int open_file(const std::string& name, int flags, mode_t mode = 0666);
// read(2): the bytes read, 0 at the end, or -1 with errno set.
ssize_t read_file(int file, char* buffer, std::size_t size);
// Writes all the bytes; false with errno set when the system takes no more. written counts
// the bytes taken so far, also when a stop ends the program in the middle.
bool write_file(int file, const char* bytes, std::size_t size, std::size_t& written);

} // namespace platform
