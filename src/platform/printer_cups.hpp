// SPDX-License-Identifier: MIT
// The user's real printer, through the CUPS print spooler: each dungeon level's printer stream
// becomes one plain-text job on the default destination. When there is no default, the server
// cannot be reached or the job is refused, the stream is saved to DLEV<n>.PRN instead.
#pragma once

#include "platform/printer_device.hpp"

#include <string>
#include <vector>

namespace platform {

class CupsPrinter : public PrinterDevice {
  public:
    void begin_job(int level) override;
    void put(unsigned char byte) override { bytes_.push_back(static_cast<char>(byte)); }
    // Sends the level's bytes as they are; returns the line saying which job and printer got
    // them, or which file holds them and why.
    std::string finish_job() override;
    std::vector<std::string> files_written() const override { return files_; }

  private:
    std::string bytes_;
    int level_ = 0;
    bool open_ = false;
    std::vector<std::string> files_;
};

} // namespace platform
