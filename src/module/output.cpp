// SPDX-License-Identifier: MIT
#include "module/output.hpp"

#include "printer/printer.hpp"

namespace mod {

void print_as_read(std::string_view line, int line_ends) {
    for (char byte : line)
        printer::Print_Char(byte);
    // The line's bytes are already sent, so the empty text adds only the line ends.
    printer::Print("", line_ends);
}

} // namespace mod
