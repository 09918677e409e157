// SPDX-License-Identifier: MIT
// The title screen as a terminal shows it: the two words in braille, the credit and the prompt,
// the key that ends it passed on to the menu, and no title where the terminal cannot show one.
#include "harness.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using e2e::Options;
using e2e::Terminal;

constexpr int RED = 4;
constexpr int LIGHTGREEN = 10;
constexpr int LIGHTMAGENTA = 13;
constexpr const char* PROMPT = "Press any key to start";
constexpr const char* CREDIT = "Version ";
constexpr const char* MENU_LAST_LINE = "5=print to disk";
constexpr const char* PAPER_PROMPT = "Please align printer paper and press RETURN";

bool is_braille(char32_t ch) {
    return ch > U'\u2800' && ch <= U'\u28FF';
}

// Cells of a row that show braille in a colour.
int braille_cells(Terminal& term, int row, int colour) {
    int count = 0;
    for (int col = 1; col <= term.cols(); ++col)
        if (is_braille(term.char_at(col, row)) && term.colour_at(col, row) == colour) ++count;
    return count;
}

int row_showing(Terminal& term, const std::string& text) {
    for (int row = 1; row <= term.rows(); ++row)
        if (term.row_text(row).find(text) != std::string::npos) return row;
    return 0;
}

// The colour of the first character of text where it shows; -1 when it does not.
int colour_of(Terminal& term, const std::string& text) {
    int row = row_showing(term, text);
    if (row == 0) return -1;
    // Columns count characters, and braille before the text takes one column each.
    std::u32string line;
    for (int col = 1; col <= term.cols(); ++col)
        line.push_back(term.char_at(col, row));
    std::u32string wanted(text.begin(), text.end());
    std::size_t at = line.find(wanted);
    return at == std::u32string::npos ? -1 : term.colour_at(static_cast<int>(at) + 1, row);
}

// The title as it stands once its prompt shows: both words in light magenta braille over
// the upper half, the credit in red and the prompt in light green below them.
void expect_title(Terminal& term) {
    int upper_half = 0;
    for (int row = 1; row <= term.rows() / 2; ++row)
        if (braille_cells(term, row, LIGHTMAGENTA) > 0) ++upper_half;
    EXPECT_GE(upper_half, term.rows() / 3) << term.dump();
    EXPECT_EQ(colour_of(term, CREDIT), RED) << term.dump();
    EXPECT_EQ(colour_of(term, PROMPT), LIGHTGREEN) << term.dump();
    EXPECT_GT(row_showing(term, PROMPT), row_showing(term, CREDIT)) << term.dump();
    EXPECT_FALSE(term.shows(MENU_LAST_LINE)) << term.dump();
}

TEST(Title, ShowsOnAColourTerminalAndSixBuildsWithTheDefaults) {
    e2e::Scratch dir;
    dir.copy_tables();
    Terminal term(dir.path()); // 80x25, xterm-256color
    ASSERT_TRUE(term.wait_for_text(PROMPT)) << term.dump();
    expect_title(term);

    // The key stays pending: the menu takes the 6 as its first key and leaves at once with a
    // small map on the printer, so the levels prompt comes in the printer line's colour.
    term.send("6");
    ASSERT_TRUE(term.wait_for_text("How many levels")) << term.dump();
    EXPECT_EQ(term.colour_at(16, 10), LIGHTMAGENTA) << term.dump();
    EXPECT_EQ(braille_cells(term, 3, LIGHTMAGENTA), 0) << term.dump();
    term.send("1" + std::string(e2e::ENTER));
    ASSERT_TRUE(term.wait_for_text("What level of characters")) << term.dump();
    term.send("1" + std::string(e2e::ENTER));
    ASSERT_TRUE(term.wait_until([&] { return !term.running() || term.shows(PAPER_PROMPT); }))
        << term.dump();
    if (term.running()) term.send(e2e::ENTER);
    ASSERT_TRUE(term.wait_exit()) << term.dump();
    EXPECT_EQ(term.exit_code(), 1);
    EXPECT_TRUE(term.cursor_visible());
    // Printer output: no module file; with no printer reachable the stream is kept in a file.
    EXPECT_FALSE(dir.exists("DLEV1.MOD"));
    EXPECT_TRUE(dir.exists("DLEV1.PRN"));
}

TEST(Title, ShowsOnAnEightColourTerminal) {
    e2e::Scratch dir;
    Options options(dir.path());
    options.term = "xterm";
    Terminal term(options);
    ASSERT_TRUE(term.wait_for_text(PROMPT)) << term.dump();
    expect_title(term);
    // A key the menu drops ends the title; the menu then waits for its own keys.
    term.send(" ");
    ASSERT_TRUE(term.wait_for_text(MENU_LAST_LINE)) << term.dump();
    EXPECT_FALSE(term.shows(PROMPT));
}

TEST(Title, FillsALargerTerminalMoreFinely) {
    e2e::Scratch dir;
    Options options(dir.path());
    options.cols = 160;
    options.rows = 50;
    Terminal term(options);
    // The prompt is drawn in strokes at this size, so wait for the credit line.
    ASSERT_TRUE(term.wait_for_text(CREDIT)) << term.dump();
    int upper_half = 0;
    for (int row = 1; row <= 25; ++row)
        if (braille_cells(term, row, LIGHTMAGENTA) > 0) ++upper_half;
    EXPECT_GE(upper_half, 20) << term.dump();
    EXPECT_EQ(colour_of(term, CREDIT), RED) << term.dump();
    int green = 0;
    for (int row = 26; row <= 50; ++row)
        green += braille_cells(term, row, LIGHTGREEN);
    EXPECT_GT(green, 20) << term.dump();
    // Braille reaches past the 80th column: the whole terminal is used.
    bool wide = false;
    for (int row = 1; row <= 25 && !wide; ++row)
        for (int col = 81; col <= 160 && !wide; ++col)
            wide = is_braille(term.char_at(col, row));
    EXPECT_TRUE(wide) << term.dump();
    term.send("6");
    ASSERT_TRUE(term.wait_for_text("How many levels")) << term.dump();
}

TEST(Title, NoTitleWhereTheTerminalCannotShowOne) {
    struct Case {
        const char* term;
        const char* locale;
    };
    // A monochrome terminal (Hercules), and a colour one outside UTF-8 (CGA).
    for (Case c :
         {Case{"xterm-mono", "C.UTF-8"}, Case{"vt100", "C.UTF-8"}, Case{"xterm-256color", "C"}}) {
        SCOPED_TRACE(std::string(c.term) + " " + c.locale);
        e2e::Scratch dir;
        Options options(dir.path());
        options.term = c.term;
        options.locale = c.locale;
        Terminal term(options);
        // The first thing shown is the menu, with no key sent.
        ASSERT_TRUE(term.wait_until([&] {
            return term.screen_text().find_first_not_of("\n ") != std::string::npos;
        })) << term.dump();
        EXPECT_FALSE(term.shows(PROMPT)) << term.dump();
        ASSERT_TRUE(term.wait_for_text(MENU_LAST_LINE)) << term.dump();
        EXPECT_FALSE(term.shows(PROMPT));
        term.send("6");
        ASSERT_TRUE(term.wait_for_text("How many levels")) << term.dump();
    }
}

} // namespace
