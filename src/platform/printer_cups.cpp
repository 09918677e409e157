// SPDX-License-Identifier: MIT
#include "platform/printer_cups.hpp"

#include "platform/cups_client.hpp"

#include <cstddef>

namespace platform {
namespace {

// The line goes on row 24 of the 80-column screen; one column is left so it never wraps.
constexpr std::size_t MESSAGE_CHARS = 79;

// Long printer names and server texts are cut, and the cut is shown.
std::string clip(std::string line) {
    if (line.size() > MESSAGE_CHARS) line = line.substr(0, MESSAGE_CHARS - 3) + "...";
    return line;
}

} // namespace

std::string CupsPrinter::deliver(int level, const std::string& bytes) {
    // A level stopped before its map was printed has nothing to put on paper.
    if (bytes.empty()) return "Nothing to print for dungeon level " + std::to_string(level);
    Delivery d = print_document("Vorlantic Quennick dungeon level " + std::to_string(level),
                                "text/plain", bytes);
    if (d.sent)
        return clip("Dungeon level " + std::to_string(level) + " sent to the printer: job " +
                    std::to_string(d.job_id) + " on " + d.destination);
    return clip("Printer output saved to " + save_to_file(level, bytes) + ": " + d.reason);
}

} // namespace platform
