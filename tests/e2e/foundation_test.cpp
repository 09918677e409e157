// SPDX-License-Identifier: MIT
// The program as a user meets it in a terminal: the menu, the levels prompt, the files of the
// level loop, the closing notice, the exit status and the terminal it leaves behind.
#include "dialogue.hpp"
#include "harness.hpp"
#include "support/map_text.hpp"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Options;
using e2e::Terminal;

const std::string ENTER(e2e::ENTER);

constexpr int WHITE = 15;
constexpr int LIGHTMAGENTA = 13;
constexpr int YELLOW = 14;
constexpr int LIGHTRED = 12;

struct MenuLine {
    int row;
    const char* text;
};
constexpr MenuLine MENU_LINES[] = {
    {8, "1=small (8-24 rooms)"}, {10, "2=medium (24-48 rooms)"}, {12, "3=large (48-128 rooms)"},
    {14, "4=print to printer"},  {16, "5=print to disk"},        {18, "6=BUILD"},
};
constexpr int MENU_COL = 30;
constexpr const char* HEADING = "DUNGEON SIZE & OUTPUT";
constexpr const char* LEVELS_PROMPT = "           How many levels to this dungeon-";

// The colour every character of text at col, row has; -1 when they differ or the text is not
// there.
int text_colour(Terminal& term, int col, int row, const std::string& text) {
    if (term.text_at(col, row, static_cast<int>(text.size())) != text) return -1;
    int colour = term.colour_at(col, row);
    for (int at = col; at < col + static_cast<int>(text.size()); ++at)
        if (term.colour_at(at, row) != colour) return -1;
    return colour;
}

// The rows of the menu lines shown in white, top down.
std::vector<int> white_rows(Terminal& term) {
    std::vector<int> rows;
    for (const MenuLine& line : MENU_LINES)
        if (text_colour(term, MENU_COL, line.row, line.text) == WHITE) rows.push_back(line.row);
    return rows;
}

// The menu lines as they should stand: white where chosen, light magenta elsewhere.
bool menu_lines_are(Terminal& term, const std::vector<int>& white) {
    for (const MenuLine& line : MENU_LINES) {
        bool chosen = std::find(white.begin(), white.end(), line.row) != white.end();
        if (text_colour(term, MENU_COL, line.row, line.text) != (chosen ? WHITE : LIGHTMAGENTA))
            return false;
    }
    return true;
}

struct Frame {
    std::string top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
const Frame BOX{"╔", "╗", "╚", "╝", "═", "║"};
const Frame ASCII{"+", "+", "+", "+", "-", "|"};

// The frame from 28,7 to 53,20, all in yellow, with nothing but the menu lines inside it.
bool frame_is(Terminal& term, const Frame& frame) {
    auto cell = [&](int col, int row, const std::string& ch) {
        return term.text_at(col, row, 1) == ch && term.colour_at(col, row) == YELLOW;
    };
    if (!cell(28, 7, frame.top_left) || !cell(53, 7, frame.top_right) ||
        !cell(28, 20, frame.bottom_left) || !cell(53, 20, frame.bottom_right))
        return false;
    for (int col = 29; col <= 52; ++col)
        if (!cell(col, 7, frame.horizontal) || !cell(col, 20, frame.horizontal)) return false;
    for (int row = 8; row <= 19; ++row) {
        if (!cell(28, row, frame.vertical) || !cell(53, row, frame.vertical)) return false;
        std::string inside = term.text_at(29, row, 24);
        std::string expected(24, ' ');
        for (const MenuLine& line : MENU_LINES)
            if (line.row == row) expected.replace(1, std::string(line.text).size(), line.text);
        if (inside != expected) return false;
    }
    return true;
}

bool heading_shown(Terminal& term) {
    return text_colour(term, MENU_COL, 5, HEADING) == LIGHTRED;
}

// Every row but the heading's and the frame's is empty.
bool nothing_but_menu(Terminal& term) {
    for (int row = 1; row <= term.rows(); ++row) {
        bool menu_row = row == 5 || (row >= 7 && row <= 20);
        std::string text = term.row_text(row);
        if (!menu_row && !text.empty()) return false;
        if (menu_row && (term.text_at(1, row, 27) != std::string(27, ' ') ||
                         term.text_at(54, row, term.cols() - 53) !=
                             std::string(static_cast<std::size_t>(term.cols() - 53), ' ')))
            return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Number (from 1) of the map's cut line in a module file; 0 when there is none.
std::size_t cut_line(const std::string& bytes) {
    std::vector<std::string> lines = testing_support::crlf_lines(bytes);
    for (std::size_t at = 0; at < lines.size(); ++at)
        if (lines[at] == std::string(29, '*') + "CUT HERE" + std::string(28, '*')) return at + 1;
    return 0;
}

// What a run left in its folder besides the table files.
std::vector<std::string> outputs(const e2e::Scratch& dir) {
    std::vector<std::string> names;
    for (const std::string& name : dir.names())
        if (name.size() < 4 || name.substr(name.size() - 4) != ".tbl") names.push_back(name);
    return names;
}

class E2e : public ::testing::Test {
  protected:
    void SetUp() override { dir.copy_tables(); }

    Terminal& start(const Options& options) {
        term = std::make_unique<Terminal>(options);
        return *term;
    }
    Terminal& start() { return start(Options(dir.path())); }

    // The program ended with status 1 and gave the shell its terminal back.
    void expect_restored() {
        EXPECT_EQ(term->exit_code(), 1) << term->dump();
        EXPECT_EQ(term->exit_signal(), 0);
        EXPECT_FALSE(term->alt_screen()) << term->dump();
        EXPECT_TRUE(term->cursor_visible()) << term->dump();
    }

    e2e::Scratch dir;
    std::unique_ptr<Terminal> term;
};

// How the screen looks on different terminals and locales.
struct Look {
    const char* term;
    const char* locale;
    bool bright_as_bold;
    const Frame* frame;
};
const Look LOOKS[] = {
    {"xterm-256color", "C.UTF-8", false, &BOX},
    {"xterm", "C.UTF-8", true, &BOX},
    {"xterm-256color", "C", false, &ASCII},
    {"xterm", "POSIX", true, &ASCII},
};

using Menu = E2e;

TEST_F(Menu, OpensWithFrameHeadingAndDefaults) {
    for (const Look& look : LOOKS) {
        SCOPED_TRACE(std::string(look.term) + " " + look.locale);
        e2e::Scratch run;
        Options options(run.path());
        options.term = look.term;
        options.locale = look.locale;
        Terminal& t = start(options);
        ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
        EXPECT_TRUE(frame_is(t, *look.frame)) << t.dump();
        EXPECT_TRUE(heading_shown(t)) << t.dump();
        EXPECT_TRUE(menu_lines_are(t, {8, 14})) << t.dump();
        EXPECT_TRUE(nothing_but_menu(t)) << t.dump();
        // Bright colours are real bright colours where the terminal has 16, bold otherwise.
        for (auto [col, row] : {std::pair{28, 7}, {MENU_COL, 5}, {MENU_COL, 8}, {MENU_COL, 10}})
            EXPECT_EQ(t.bold_at(col, row), look.bright_as_bold) << col << "," << row;
        EXPECT_EQ(t.background_at(MENU_COL, 8), 0);
        EXPECT_TRUE(t.alt_screen());
        EXPECT_FALSE(t.cursor_visible());
        EXPECT_EQ(t.bells(), 0);
    }
}

TEST_F(Menu, StandsAtTheSamePlaceOnALargerTerminal) {
    Options options(dir.path());
    options.cols = 132;
    options.rows = 43;
    Terminal& t = start(options);
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    EXPECT_TRUE(frame_is(t, BOX)) << t.dump();
    EXPECT_TRUE(heading_shown(t)) << t.dump();
    EXPECT_TRUE(menu_lines_are(t, {8, 14})) << t.dump();
}

// Keys pressed on the menu, and the menu lines in white afterwards. Every key from 1 to 7
// sounds the tone; every other key does nothing at all.
struct MenuCase {
    const char* name;
    std::string keys;
    int tones;
    std::vector<int> white;
};
const MenuCase MENU_CASES[] = {
    {"nothing", "", 0, {8, 14}},
    {"disk", "5", 1, {8, 16}},
    {"disk then printer", "54", 2, {8, 14}},
    {"large", "3", 1, {12, 14}},
    {"large then medium", "32", 2, {10, 14}},
    {"large then small", "31", 2, {8, 14}},
    {"medium and disk", "25", 2, {10, 16}},
    {"seven changes nothing", "7", 1, {8, 14}},
    {"keys outside 1 to 7",
     "abcXYZ089 -+=" + std::string(e2e::UP) + std::string(e2e::F1) + ENTER,
     0,
     {8, 14}},
    {"ignored keys between choices", "3q5x0", 2, {12, 16}},
};

TEST_F(Menu, KeysRedrawTheChoiceInWhite) {
    for (const MenuCase& c : MENU_CASES) {
        SCOPED_TRACE(c.name);
        e2e::Scratch run;
        Terminal& t = start(Options(run.path()));
        ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
        // A 7 last: once its tone sounds, every key before it has been dealt with.
        t.send(c.keys + "7");
        ASSERT_TRUE(t.wait_until([&] { return t.bells() >= c.tones + 1; })) << t.dump();
        EXPECT_EQ(t.bells(), c.tones + 1);
        EXPECT_EQ(white_rows(t), c.white) << t.dump();
        EXPECT_TRUE(menu_lines_are(t, c.white)) << t.dump();
        EXPECT_TRUE(frame_is(t, BOX)) << t.dump();
        EXPECT_TRUE(heading_shown(t)) << t.dump();

        // The levels prompt takes the colour of the menu line written last, the output's.
        bool disk = c.white.back() == 16;
        t.send("6");
        ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
        EXPECT_EQ(t.row_text(10), std::string("    ") + LEVELS_PROMPT);
        EXPECT_EQ(text_colour(t, 16, 10, "How many levels to this dungeon-"),
                  disk ? WHITE : LIGHTMAGENTA)
            << t.dump();
        // The reply is echoed from column 50 on.
        t.send("0");
        ASSERT_TRUE(t.wait_until([&] { return t.char_at(50, 10) == U'0'; })) << t.dump();
        t.send(ENTER);
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_code(), 1);
    }
}

// Only cells that change are sent to the terminal: a menu written again with the same text and
// colours costs nothing but the tone.
TEST_F(Menu, RedrawingUnchangedLinesSendsOnlyTheTone) {
    Terminal& t = start();
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    // Each count is taken once the output has paused, so no update is counted in part.
    auto settled_bytes = [&] {
        EXPECT_TRUE(t.wait_quiet()) << t.dump();
        return t.bytes_written();
    };
    std::size_t before = settled_bytes();
    t.send("77777");
    ASSERT_TRUE(t.wait_until([&] { return t.bells() == 5; })) << t.dump();
    t.send("5");
    ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {8, 16}); })) << t.dump();
    std::size_t with_sevens = settled_bytes() - before;

    before = settled_bytes();
    t.send("4");
    ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {8, 14}); })) << t.dump();
    t.send("5");
    ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {8, 16}); })) << t.dump();
    std::size_t choice_back_and_forth = settled_bytes() - before;

    before = settled_bytes();
    t.send("4");
    ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {8, 14}); })) << t.dump();
    std::size_t one_choice = settled_bytes() - before;
    // From the same screen, 5 then costs what it cost after the sevens, less their five bells.
    t.send("5");
    ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {8, 16}); })) << t.dump();
    EXPECT_EQ(with_sevens, choice_back_and_forth - one_choice + 5);

    before = settled_bytes();
    int bells = t.bells();
    t.send("xyz09" + ENTER + "7");
    ASSERT_TRUE(t.wait_until([&] { return t.bells() == bells + 1; })) << t.dump();
    t.send("4");
    ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {8, 14}); })) << t.dump();
    EXPECT_EQ(settled_bytes() - before, one_choice + 1);
}

// Keys typed before the menu is drawn wait for it; none is lost.
TEST_F(Menu, KeysTypedAheadAreTaken) {
    Terminal& t = start();
    t.send("5");
    t.send("6");
    ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
    EXPECT_EQ(text_colour(t, 16, 10, "How many levels to this dungeon-"), WHITE) << t.dump();
    t.send("0" + ENTER);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 1);
}

// From the menu to the files: the keys, the reply to the levels prompt, and what the run leaves.
struct RunCase {
    const char* name;
    std::string keys;
    std::string reply;
    int levels;
    std::vector<std::string> files;
    int size; // map rows, seen in the module files
};
const RunCase RUN_CASES[] = {
    {"defaults, 6 at once", "6", "1", 1, {"DLEV1.PRN"}, 8},
    {"5 4 6 prints", "546", "2", 2, {"DLEV1.PRN", "DLEV2.PRN"}, 8},
    {"5 6 writes to disk", "56", "1", 1, {"DLEV1.MOD"}, 8},
    {"three levels, three files", "56", "3", 3, {"DLEV1.MOD", "DLEV2.MOD", "DLEV3.MOD"}, 8},
    {"3 2 6 gives a medium map", "3256", "1", 1, {"DLEV1.MOD"}, 16},
    {"large map", "356", "1", 1, {"DLEV1.MOD"}, 24},
    {"3abc builds three", "56", "3abc", 3, {"DLEV1.MOD", "DLEV2.MOD", "DLEV3.MOD"}, 8},
    {"letters build none", "56", "abc", 0, {}, 8},
    {"0 builds none", "56", "0", 0, {}, 8},
    {"negative builds none", "56", "-2", 0, {}, 8},
    {"empty reply builds none", "56", "", 0, {}, 8},
    {"blanks and a sign", "56", "  +2", 2, {"DLEV1.MOD", "DLEV2.MOD"}, 8},
    {"backspace edits the reply",
     "56",
     "5" + std::string(e2e::BACKSPACE) + "2",
     2,
     {"DLEV1.MOD", "DLEV2.MOD"},
     8},
    {"ctrl-h edits too", "56", "7\b\b1", 1, {"DLEV1.MOD"}, 8},
    {"a reply longer than the line",
     "56",
     "2" + std::string(150, 'x'),
     2,
     {"DLEV1.MOD", "DLEV2.MOD"},
     8},
};

TEST_F(E2e, RunsFromMenuToClosingNotice) {
    for (const RunCase& c : RUN_CASES) {
        SCOPED_TRACE(c.name);
        e2e::Scratch run;
        run.copy_tables();
        Terminal& t = start(Options(run.path()));
        ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
        t.send(c.keys);
        ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
        t.send(c.reply + ENTER);
        ASSERT_TRUE(e2e::finish_levels(t, c.levels)) << t.dump();
        EXPECT_EQ(t.exit_code(), 1) << t.dump();
        EXPECT_FALSE(t.alt_screen()) << t.dump();
        EXPECT_TRUE(t.cursor_visible()) << t.dump();

        EXPECT_EQ(outputs(run), c.files);
        for (const std::string& name : c.files) {
            if (name.find(".MOD") == std::string::npos) continue;
            SCOPED_TRACE(name);
            // The map comes first: its left strip is 8 lines per map row, then the cut line.
            EXPECT_EQ(cut_line(run.read(name)), static_cast<std::size_t>(8 * c.size + 1));
        }

        std::string built = c.levels == 0 ? "no dungeon level was built."
                            : c.levels == 1
                                ? "1 dungeon level was built."
                                : std::to_string(c.levels) + " dungeon levels were built.";
        EXPECT_TRUE(t.shows("Vorlantic Quennick is done: " + built)) << t.dump();
        if (!c.files.empty())
            EXPECT_TRUE(t.shows("Files written: " + joined(c.files))) << t.dump();
        else
            EXPECT_FALSE(t.shows("Files written")) << t.dump();
    }
}

TEST_F(E2e, ModuleFileLeftFromAnEarlierRunIsEmptiedAndOthersAreLeftAlone) {
    // Words no table holds, so that nothing the new level writes can be taken for them.
    const std::string old = "left from an earlier run, as no table words it\r\n";
    dir.write("DLEV2.MOD", old);
    dir.write("DLEV3.MOD", old);
    Terminal& t = start();
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    t.send("56");
    ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
    t.send("2" + ENTER);
    ASSERT_TRUE(e2e::finish_levels(t, 2)) << t.dump();
    expect_restored();
    std::string second = dir.read("DLEV2.MOD");
    EXPECT_EQ(second.find("as no table words it"), std::string::npos);
    // Emptied before its map was written: the map is the file's first text.
    EXPECT_EQ(cut_line(second), 65u);
    EXPECT_EQ(second.substr(0, 74), std::string(72, ' ') + "\r\n");
    EXPECT_EQ(dir.read("DLEV3.MOD"), old);
}

// A module file that cannot be written ends the run with the file's name and the reason; what
// was written before stays.
TEST_F(E2e, UnwritableModuleFileEndsTheRunWithItsName) {
    std::filesystem::create_directory(dir / "DLEV2.MOD");
    Terminal& t = start();
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    t.send("56");
    ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
    t.send("3" + ENTER);
    ASSERT_TRUE(e2e::finish_levels(t, 3)) << t.dump();
    expect_restored();
    EXPECT_TRUE(t.shows("Cannot write DLEV2.MOD: Is a directory")) << t.dump();
    EXPECT_FALSE(t.shows("Vorlantic Quennick is done")) << t.dump();
    EXPECT_EQ(cut_line(dir.read("DLEV1.MOD")), 65u);
    EXPECT_NE(dir.read("DLEV1.MOD").find("For characters of level 1 or higher"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "DLEV2.MOD"));
    EXPECT_FALSE(dir.exists("DLEV3.MOD"));
}

TEST_F(E2e, TerminalSmallerThan80x25IsRefusedBeforeAnythingIsDrawn) {
    for (auto [cols, rows] : {std::pair{79, 25}, {80, 24}, {60, 40}, {20, 6}}) {
        std::string size = std::to_string(cols) + "x" + std::to_string(rows);
        SCOPED_TRACE(size);
        e2e::Scratch run;
        Options options(run.path());
        options.cols = cols;
        options.rows = rows;
        Terminal& t = start(options);
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        expect_restored();
        std::string screen = t.flat_text();
        EXPECT_NE(
            screen.find("Vorlantic Quennick needs a terminal of at least 80x25; this one is " +
                        size + "."),
            std::string::npos)
            << t.dump();
        EXPECT_EQ(screen.find("DUNGEON"), std::string::npos) << t.dump();
        EXPECT_EQ(t.bells(), 0);
        EXPECT_TRUE(run.names().empty());
    }
}

// A terminal resized under the menu shows the whole menu again once it is 80x25 again, and the
// menu goes on taking keys.
TEST_F(E2e, ResizedTerminalShowsTheWholeScreenAgain) {
    for (auto [cols, rows] : {std::pair{60, 20}, {79, 24}, {40, 30}, {100, 30}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        e2e::Scratch run;
        Terminal& t = start(Options(run.path()));
        ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
        t.send("3");
        ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {12, 14}); })) << t.dump();
        t.resize(cols, rows);
        // What fits of the menu stays readable in the smaller window.
        ASSERT_TRUE(t.wait_until([&] { return t.text_at(30, 8, 10) == "1=small (8"; })) << t.dump();
        t.resize(80, 25);
        ASSERT_TRUE(t.wait_until([&] {
            return frame_is(t, BOX) && heading_shown(t) && menu_lines_are(t, {12, 14}) &&
                   nothing_but_menu(t);
        })) << t.dump();
        t.send("5");
        ASSERT_TRUE(t.wait_until([&] { return menu_lines_are(t, {12, 16}); })) << t.dump();
        t.send("6");
        ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
        // Row 10 falls outside the smaller window.
        t.resize(30, 8);
        t.resize(80, 25);
        ASSERT_TRUE(t.wait_until([&] {
            return t.row_text(10) == std::string("    ") + LEVELS_PROMPT;
        })) << t.dump();
        t.send("0" + ENTER);
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_code(), 1);
        EXPECT_TRUE(t.shows("Vorlantic Quennick is done: no dungeon level was built.")) << t.dump();
    }
}

} // namespace
