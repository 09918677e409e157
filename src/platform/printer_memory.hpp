// SPDX-License-Identifier: MIT
// The in-memory printer device: the tests read back the jobs the program printed.
#pragma once

#include "platform/printer_device.hpp"

#include <string>
#include <vector>

namespace platform {

// Keeps each job's bytes in memory; tests read them back.
class MemoryPrinter : public PrinterDevice {
  public:
    void begin_job(int level) override;
    void put(unsigned char byte) override { current_.push_back(static_cast<char>(byte)); }
    std::string finish_job() override;
    std::vector<std::string> files_written() const override { return {}; }

    // Finished jobs, in order, and the bytes of the job still open.
    const std::vector<std::string>& jobs() const { return jobs_; }
    const std::string& current() const { return current_; }
    bool job_open() const { return open_; }

  private:
    std::vector<std::string> jobs_;
    std::string current_;
    bool open_ = false;
};

} // namespace platform
