// SPDX-License-Identifier: MIT
#include "flow/menu.hpp"
#include "program/state.hpp"
#include "support/sandbox.hpp"

namespace {

using testing_support::Sandbox;
using Menu = Sandbox;

constexpr int WHITE = 15;
constexpr int LIGHTMAGENTA = 13;

TEST_F(Menu, DrawsFrameHeadingAndLinesWithDefaults) {
    screen.push_keys("6");
    flow::inquire_size();
    EXPECT_EQ(program::size, 8);
    EXPECT_EQ(program::pron, 1);
    EXPECT_EQ(program::dsk, 0);

    auto frame_row = [&](int row) {
        std::string line;
        for (int col = 28; col <= 53; ++col)
            line += screen.cell(col, row).ch == U'\u2554'   ? "TL"
                    : screen.cell(col, row).ch == U'\u2557' ? "TR"
                    : screen.cell(col, row).ch == U'\u255A' ? "BL"
                    : screen.cell(col, row).ch == U'\u255D' ? "BR"
                    : screen.cell(col, row).ch == U'\u2550' ? "="
                    : screen.cell(col, row).ch == U'\u2551' ? "|"
                                                            : ".";
        return line;
    };
    EXPECT_EQ(frame_row(7), "TL" + std::string(24, '=') + "TR");
    EXPECT_EQ(frame_row(20), "BL" + std::string(24, '=') + "BR");
    for (int row = 8; row <= 19; ++row) {
        EXPECT_EQ(screen.cell(28, row).ch, U'\u2551') << row;
        EXPECT_EQ(screen.cell(53, row).ch, U'\u2551') << row;
        EXPECT_EQ(screen.cell(28, row).fg, 14) << row;
    }
    EXPECT_EQ(screen.text(30, 5, 21), "DUNGEON SIZE & OUTPUT");
    EXPECT_EQ(screen.cell(30, 5).fg, 12);

    struct Line {
        int row;
        const char* text;
        int colour;
    };
    const Line lines[] = {
        {8, "1=small (8-24 rooms)", WHITE},           {10, "2=medium (24-48 rooms)", LIGHTMAGENTA},
        {12, "3=large (48-128 rooms)", LIGHTMAGENTA}, {14, "4=print to printer", WHITE},
        {16, "5=print to disk", LIGHTMAGENTA},        {18, "6=BUILD", LIGHTMAGENTA}};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(screen.text(30, line.row, static_cast<int>(std::string(line.text).size())),
                  line.text);
        EXPECT_EQ(screen.cell(30, line.row).fg, line.colour);
    }
    EXPECT_EQ(screen.tones(), 1);
    EXPECT_EQ(screen.waited_ms(), 200);
}

struct Keys {
    const char* keys;
    int size;
    int pron;
    int dsk;
    int tones;
};

class MenuKeys : public Sandbox, public ::testing::WithParamInterface<Keys> {};

TEST_P(MenuKeys, EndWithTheChosenSizeAndOneOutput) {
    const Keys& k = GetParam();
    screen.push_keys(k.keys);
    flow::inquire_size();
    EXPECT_EQ(program::size, k.size);
    EXPECT_EQ(program::pron, k.pron);
    EXPECT_EQ(program::dsk, k.dsk);
    EXPECT_EQ(screen.tones(), k.tones);
    EXPECT_EQ(screen.keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuKeys,
                         ::testing::Values(Keys{"6", 8, 1, 0, 1}, Keys{"546", 8, 1, 0, 3},
                                           Keys{"56", 8, 0, 1, 2}, Keys{"326", 16, 1, 0, 3},
                                           Keys{"36", 24, 1, 0, 2}, Keys{"76", 8, 1, 0, 2},
                                           Keys{"ab089 \r\x1b"
                                                "6",
                                                8, 1, 0, 1},
                                           Keys{"2x5y6", 16, 0, 1, 3}));

TEST_F(Menu, RedrawsTheChoiceInWhiteAndLeavesTheLastLineColour) {
    screen.push_keys("3256");
    flow::inquire_size();
    EXPECT_EQ(screen.cell(30, 8).fg, LIGHTMAGENTA);
    EXPECT_EQ(screen.cell(30, 10).fg, WHITE);
    EXPECT_EQ(screen.cell(30, 12).fg, LIGHTMAGENTA);
    EXPECT_EQ(screen.cell(30, 14).fg, LIGHTMAGENTA);
    EXPECT_EQ(screen.cell(30, 16).fg, WHITE);
    // The heading is drawn once, the lines after every key.
    EXPECT_EQ(screen.clears(), 1);
}

TEST_F(Menu, IgnoredKeysMakeNoToneAndNoRedraw) {
    screen.push_keys("56");
    flow::inquire_size();
    long plain = screen.writes();

    platform::MemoryConsole other;
    platform::set_console(&other);
    program::reset();
    other.push_keys("5x09\x1b 6");
    flow::inquire_size();
    EXPECT_EQ(other.tones(), 2);
    EXPECT_EQ(other.writes(), plain);
}

TEST_F(Menu, PauseReturnsOnlyDigitsOneToSeven) {
    screen.push_keys("0a8\r7");
    EXPECT_EQ(flow::Pause(), '7');
    screen.push_keys("9!1");
    EXPECT_EQ(flow::Pause(), '1');
}

} // namespace
