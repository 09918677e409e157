// SPDX-License-Identifier: MIT
#include "platform/printer_memory.hpp"

namespace platform {

// Collects one job's bytes at a time; beginning again before finish_job drops the bytes gathered
// so far.
void MemoryPrinter::begin_job(int) {
    current_.clear();
    open_ = true;
}

std::string MemoryPrinter::finish_job() {
    if (!open_) return {};
    open_ = false;
    jobs_.push_back(current_);
    current_.clear();
    return "Printer output kept in memory";
}

} // namespace platform
