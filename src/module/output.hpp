// SPDX-License-Identifier: MIT
// How the room writers send a line read from a table: byte for byte on both outputs.
#pragma once

#include <string_view>

namespace mod {

// Sends the line to the printer exactly as read, any NUL byte in it included (a plain Print
// would stop there and lose the rest of the line with its line feed), then line_ends CR LF.
void print_as_read(std::string_view line, int line_ends);

} // namespace mod
