// SPDX-License-Identifier: MIT
#include "sheet/out/print.hpp"

#include "platform/cups_client.hpp"

namespace sheet {

// Hands the PDF over as one print job and returns its number and destination, or throws the reason
// it was not sent.
std::string print_pdf(const std::string& pdf, const std::string& title) {
    platform::Delivery d = platform::print_document(title, "application/pdf", pdf);
    if (!d.sent) throw PrintError(d.reason);
    return "job " + std::to_string(d.job_id) + " on " + d.destination;
}

} // namespace sheet
