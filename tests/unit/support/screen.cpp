// SPDX-License-Identifier: MIT
#include "support/screen.hpp"

#include <sstream>

namespace testing_support {
namespace {

// Indexed by palette number, the bright twin eight places after its dark one: 4 is r and 12 is R.
constexpr const char* LETTERS = "kbgcrmywKBGCRMYW";

std::string row_of(const std::vector<std::string>& rows, int row) {
    // Rows count from 1. Row 0 would wrap to a huge index in the cast and so also give the empty
    // string.
    return static_cast<std::size_t>(row - 1) < rows.size() ? rows[static_cast<std::size_t>(row - 1)]
                                                           : std::string();
}

// The width of a row of UTF-8 text, in characters.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character of three
    // bytes adds one to the count, for its lead byte.
    for (char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

std::string padded(const std::string& text) {
    // Measured in characters, since size() would count the extra bytes of non-ASCII text and add
    // too few blanks.
    std::size_t width = characters(text);
    return width < platform::SCREEN_COLS ? text + std::string(platform::SCREEN_COLS - width, ' ')
                                         : text;
}

} // namespace

char colour_letter(int colour) {
    return colour >= 0 && colour < 16 ? LETTERS[colour] : '?';
}

::testing::AssertionResult shows(const platform::MemoryConsole& screen, const Picture& expected) {
    bool same = true;
    std::ostringstream report;
    // Goes through all rows even after a mismatch, so that a failure can print the whole screen.
    for (int row = 1; row <= platform::SCREEN_ROWS; ++row) {
        const std::string want_text = padded(row_of(expected.text, row));
        const std::string want_colours = row_of(expected.colours, row);
        const std::string text = screen.row_text(row);
        std::string colours;
        bool row_same = text == want_text;
        for (int col = 1; col <= platform::SCREEN_COLS; ++col) {
            const char letter = colour_letter(screen.cell(col, row).fg);
            colours.push_back(letter);
            const std::size_t at = static_cast<std::size_t>(col - 1);
            // Only cells given a letter are checked: a blank, or a colour row that ends early,
            // accepts what is there. With "kk r", columns 1, 2 and 4 are compared and column 3 is
            // not.
            if (at < want_colours.size() && want_colours[at] != ' ' && want_colours[at] != letter)
                row_same = false;
        }
        same = same && row_same;
        report << (row_same ? "  " : "! ") << (row < 10 ? " " : "") << row << " |" << text
               << "|\n       " << colours << "\n";
        if (!row_same) report << "  want |" << want_text << "|\n       " << want_colours << "\n";
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs from the picture:\n"
                                         << report.str();
}

} // namespace testing_support
