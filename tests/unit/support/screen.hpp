// SPDX-License-Identifier: MIT
// Screens compared whole: the 80x25 in-memory screen against a picture of what it should show,
// its text and the colour of every character by name.
#pragma once

#include "platform/console_memory.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// The expected screen: rows of text from row 1 down (rows not given, and the rest of a row, are
// blank) and, for the same rows, a letter a cell for the colour its character is in: k b g c r
// m y w for black, blue, green, cyan, red, magenta, brown and light grey, K B G C R M Y W for
// their bright twins (dark grey, light blue, ..., yellow, white). A blank in the colours leaves
// that cell's colour unchecked, as it must be for blank cells.
struct Picture {
    std::vector<std::string> text;
    std::vector<std::string> colours;
};

// The colour letter of a palette number.
char colour_letter(int colour);

// Success when every row shows the picture's text and colours; otherwise both screens, row by
// row, with the rows that differ marked.
::testing::AssertionResult shows(const platform::MemoryConsole& screen, const Picture& expected);

} // namespace testing_support
