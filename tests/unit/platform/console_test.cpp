// SPDX-License-Identifier: MIT
#include "platform/console.hpp"
#include "support/sandbox.hpp"

namespace {

using Console = testing_support::Sandbox;

// Checks that cprintf puts a formatted text on the screen whole: known letters are printed from
// the top left corner, read back row by row and compared, then a short text is checked for place
// and colour.
TEST_F(Console, FormatsShortAndLongTextsWhole) {
    // The longest, 1999, is one cell short of 25 rows of 80, so the last cell stays free.
    for (int length : {1, 79, 255, 256, 300, 1999}) {
        SCOPED_TRACE(length);
        std::string text;
        for (int n = 0; n < length; ++n)
            text.push_back(static_cast<char>('a' + n % 26));
        platform::clrscr();
        platform::gotoxy(1, 1);
        platform::cprintf("%s", text.c_str());
        std::string shown;
        for (int row = 1; row <= 25 && static_cast<int>(shown.size()) < length; ++row)
            shown += screen.row_text(row);
        EXPECT_EQ(shown.substr(0, static_cast<std::size_t>(length)), text);
    }
    platform::gotoxy(30, 15);
    platform::textcolor(platform::YELLOW);
    platform::cprintf("Working On Room %d", 105);
    EXPECT_EQ(screen.text(30, 15, 19), "Working On Room 105");
    EXPECT_EQ(screen.cell(30, 15).fg, platform::YELLOW);
}

} // namespace
