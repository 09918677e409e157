// SPDX-License-Identifier: MIT
// A client of the CUPS print spooler, for both programs: one document as one job on the default
// destination. The CUPS client library is loaded the first time something is printed.
#pragma once

#include <string>

namespace platform {

// Where a job went: the job id and destination when sent, the reason otherwise.
struct Delivery {
    bool sent = false;
    int job_id = 0;
    std::string destination;
    std::string reason;
};

// Sends the bytes as one document of that MIME type under the title, with the destination's
// own options as lp would use them. Never asks for a password; waits at most a few seconds
// for a server that does not answer, and not at all once a stop is asked for.
Delivery print_document(const std::string& title, const char* format, const std::string& bytes);

} // namespace platform
