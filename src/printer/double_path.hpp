// SPDX-License-Identifier: MIT
// The double path every writer sends its text by: each piece held in its printer form and its
// disk form side by side, each form sent where its output is chosen (pron, dsk).
#pragma once

#include "platform/text_file.hpp"

#include <initializer_list>
#include <string_view>

namespace printer {

// A text for the printer, sent byte for byte (a NUL in a line read from a table included),
// then line_ends times CR LF.
struct OnPaper {
    std::string_view text;
    int line_ends = 0;
};

// The piece to the printer when pron is 1, and to the module file flname when dsk is 1,
// appended in one open and close.
void send(std::initializer_list<OnPaper> paper, std::initializer_list<std::string_view> disk);
// The same, the disk form written through the module file already open for several pieces
// (the map, a block of a table); file is empty without disk output.
void send(std::initializer_list<OnPaper> paper, std::initializer_list<std::string_view> disk,
          platform::TextAppender* file);

} // namespace printer
