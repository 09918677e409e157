// SPDX-License-Identifier: MIT
// The user's real printer, through the CUPS print spooler: each dungeon level's printer stream
// becomes one plain-text job on the default destination. When there is no default, the server
// cannot be reached or the job is refused, the stream is saved to DLEV<n>.PRN instead.
#pragma once

#include "platform/printer_device.hpp"

#include <string>

namespace platform {

class CupsPrinter : public FilePrinter {
  protected:
    // Sends the level's bytes as they are; returns the line saying which job and printer got
    // them, or which file holds them and why.
    std::string deliver(int level, const std::string& bytes) override;
};

} // namespace platform
