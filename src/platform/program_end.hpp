// SPDX-License-Identifier: MIT
// How the program ends from deep inside a routine: the condition is thrown up to main, which
// restores the terminal, delivers what the printer holds, writes the message and exits with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class ProgramEnd : public std::runtime_error {
  public:
    // message is written to standard output as it stands (ending in its own line end), after
    // the terminal is restored.
    explicit ProgramEnd(const std::string& message) : std::runtime_error(message) {}
};

// A file that took no more (a full disk, a file-size limit): the file holds what came before.
class WriteFailure : public ProgramEnd {
  public:
    WriteFailure(const std::string& file, const std::string& reason)
        : ProgramEnd("Cannot write " + file + ": " + reason + "\n"), file_(file), reason_(reason) {}
    const std::string& file() const { return file_; }
    // The system's reason, e.g. "No space left on device".
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::string reason_;
};

// Ends the program with the message.
[[noreturn]] void end_program(const std::string& message);
// Ends the program for a file that could not be created or written; error is the errno.
[[noreturn]] void end_on_write_failure(const std::string& file, int error);

} // namespace platform
