// SPDX-License-Identifier: MIT
// Printing the sheet: one job of application/pdf on the default CUPS destination. The CUPS
// client library is loaded only when something is printed, as the builder does.
#pragma once

#include <stdexcept>
#include <string>

namespace sheet {

class PrintError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Sends the PDF; returns where it went ("job 7 on office"). A refusal is a PrintError.
std::string print_pdf(const std::string& pdf, const std::string& title);

} // namespace sheet
