// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "flow/title.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/graphics/memory.hpp"
#include "platform/graphics/terminal.hpp"
#include "platform/platform.hpp"
#include "platform/program_end.hpp"
#include "program/state.hpp"
#include "support/sandbox.hpp"

#include <gtest/gtest.h>

namespace {

using namespace platform;

constexpr Display COLOUR16{true, 80, 25, 16, true};
constexpr Display COLOUR8{true, 80, 25, 8, true};

class Title : public testing_support::Sandbox {
  protected:
    // The title drawn on an in-memory VGA screen, its key already pressed.
    const Canvas& draw_title() {
        set_graphics(&memory_);
        screen.push_keys("6");
        flow::initialize();
        flow::title();
        return memory_.picture();
    }

    MemoryGraphics memory_{VGA};
};

double centre_x(const TextRun& run) {
    return (run.left + run.right) / 2;
}
double centre_y(const TextRun& run) {
    return (run.cap_top + run.baseline) / 2;
}

TEST_F(Title, DrawsItsTextsInOrderWithTheirColoursAndPlaces) {
    const Canvas& picture = draw_title();
    EXPECT_EQ(program::GraphDriver, VGA);
    EXPECT_EQ(program::GraphMode, VGAHI);
    EXPECT_EQ(program::ErrorCode, GR_OK);
    ASSERT_EQ(picture.runs().size(), 4u);
    const TextRun& upper = picture.runs()[0];
    const TextRun& lower = picture.runs()[1];
    const TextRun& credit = picture.runs()[2];
    const TextRun& prompt = picture.runs()[3];
    EXPECT_EQ(upper.text, "Vorlantic");
    EXPECT_EQ(lower.text, "Quennick");
    EXPECT_EQ(prompt.text, "Press any key to start");
    EXPECT_EQ(credit.text.rfind("Version ", 0), 0u);
    EXPECT_EQ(credit.text.find("unknown"), std::string::npos) << credit.text;
    EXPECT_NE(credit.text.find_first_of("0123456789"), std::string::npos);

    EXPECT_EQ(upper.colour, 13);
    EXPECT_EQ(lower.colour, 13);
    EXPECT_EQ(credit.colour, 4);
    EXPECT_EQ(prompt.colour, 10);
    EXPECT_DOUBLE_EQ(centre_x(upper), 325);
    EXPECT_DOUBLE_EQ(centre_y(upper), 40);
    EXPECT_DOUBLE_EQ(centre_x(lower), 325);
    EXPECT_DOUBLE_EQ(centre_y(lower), 120);
    EXPECT_DOUBLE_EQ(centre_x(credit), 318);
    EXPECT_DOUBLE_EQ(centre_y(credit), 165);
    // The prompt stands on y = 300, centred on 22 widths of "M" in its own style.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    EXPECT_DOUBLE_EQ(centre_x(prompt), 22 * textwidth("M"));
    EXPECT_DOUBLE_EQ(prompt.baseline, 300);
    EXPECT_NE(centre_x(prompt), 320);
    // The gothic words are the large ones, the credit the smallest.
    EXPECT_GT(upper.baseline - upper.cap_top, 3 * (prompt.baseline - prompt.cap_top));
    EXPECT_LT(credit.baseline - credit.cap_top, prompt.baseline - prompt.cap_top);
}

TEST_F(Title, LeavesThePendingKeyForTheMenu) {
    draw_title();
    EXPECT_EQ(screen.keys_left(), 1u);
    EXPECT_EQ(getch(), '6');
}

TEST_F(Title, WaitsUntilAKeyIsPending) {
    set_graphics(&memory_);
    flow::initialize();
    // The memory keyboard has nothing: the wait can only end the run.
    EXPECT_THROW(flow::title(), ProgramEnd);
    EXPECT_EQ(memory_.picture().runs().size(), 4u);
}

TEST_F(Title, DetectsTheAdapterFromTheTerminal) {
    struct Case {
        const char* kind;
        Display display;
        int driver;
        int mode;
    };
    const Case cases[] = {
        {"256 colours, UTF-8", {true, 80, 25, 256, true}, VGA, VGAHI},
        {"16 colours, UTF-8", COLOUR16, VGA, VGAHI},
        {"8 colours, UTF-8", COLOUR8, EGA, EGAHI},
        {"monochrome, UTF-8", {true, 80, 25, 0, true}, HERCMONO, HERCMONOHI},
        {"16 colours, no UTF-8", {true, 80, 25, 16, false}, CGA, CGAHI},
        {"monochrome, no UTF-8", {true, 80, 25, 0, false}, CGA, CGAHI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(detect_adapter(c.display), c.driver);
        screen.set_display(c.display);
        flow::initialize();
        EXPECT_EQ(program::GraphDriver, c.driver);
        EXPECT_EQ(program::GraphMode, c.mode);
        EXPECT_EQ(program::ErrorCode, GR_OK);
        closegraph();
    }
}

TEST_F(Title, NoTerminalEndsTheRunAtGraphicsStartUp) {
    EXPECT_EQ(detect_adapter(Display{false, 0, 0, 0, false}), DETECT);
    screen.set_display(Display{false, 0, 0, 0, false});
    try {
        flow::initialize();
        ADD_FAILURE() << "the start-up went on";
    } catch (const ProgramEnd& end) {
        EXPECT_STREQ(end.what(), "Graphics system error: Graphics hardware not detected\n");
    }
    EXPECT_EQ(program::ErrorCode, GR_NOT_DETECTED);

    // And with no console opened at all, the whole run ends there, status 1.
    set_console(nullptr);
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.message, "Graphics system error: Graphics hardware not detected\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists("DLEV1.MOD"));
}

TEST_F(Title, TheKeyPressedAtTheTitleIsTheMenusFirstKey) {
    struct Case {
        int adapter;
        const char* keys;
        int size;
        int dsk;
        std::size_t runs_drawn;
    };
    const Case cases[] = {
        {VGA, "6", 8, 0, 4},        // the defaults at once
        {VGA, "36", 24, 0, 4},      // 3 chooses the large map
        {EGA, "5x6", 8, 1, 4},      // on EGA too
        {VGA, "x6", 8, 0, 4},       // a letter is dropped by the menu
        {HERCMONO, "26", 16, 0, 0}, // no title: the menu reads the keys itself
        {CGA, "6", 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        program::reset();
        platform::reset();
        set_printer_device(&paper);
        MemoryGraphics adapter(c.adapter);
        set_graphics(&adapter);
        MemoryConsole fresh;
        set_console(&fresh);
        fresh.push_keys(c.keys);
        fresh.push_keys("0\r");
        flow::RunResult result = flow::run_program();
        EXPECT_NE(result.message.find("no dungeon level was built"), std::string::npos)
            << result.message;
        EXPECT_EQ(program::size, c.size);
        EXPECT_EQ(program::dsk, c.dsk);
        EXPECT_EQ(program::pron, 1 - c.dsk);
        EXPECT_EQ(adapter.picture().runs().size(), c.runs_drawn);
        // Opened at start-up and once more at shutdown, and closed both times.
        EXPECT_EQ(adapter.opens(), 2);
        EXPECT_EQ(adapter.closes(), 2);
        EXPECT_FALSE(adapter.is_open());
        set_graphics(nullptr);
    }
}

// The colours of the memory console's cells holding braille, by row.
bool braille_in(const MemoryConsole& console, int row, int colour) {
    for (int col = 1; col <= SCREEN_COLS; ++col) {
        const MemoryConsole::Cell& cell = console.cell(col, row);
        if (cell.ch > BRAILLE_BLANK && cell.ch <= BRAILLE_BLANK + 0xFF && cell.fg == colour)
            return true;
    }
    return false;
}

int row_with(const MemoryConsole& console, const std::string& text) {
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        if (console.row_text(row).find(text) != std::string::npos) return row;
    return 0;
}

TEST_F(Title, ShowsOnTheTerminalInBrailleAndText) {
    for (Display display : {COLOUR16, COLOUR8}) {
        SCOPED_TRACE(display.colours);
        MemoryConsole terminal;
        terminal.set_display(display);
        set_console(&terminal);
        terminal.push_keys("6");
        flow::initialize();
        flow::title();
        EXPECT_FALSE(terminal.cursor_visible());
        // At 80x25 the credit and the prompt are too small for strokes: they are text.
        int credit = row_with(terminal, "Version ");
        int prompt = row_with(terminal, "Press any key to start");
        ASSERT_GT(credit, 0) << terminal.dump();
        ASSERT_GT(prompt, credit) << terminal.dump();
        // The two words in light magenta braille fill the upper half; only the tail of the Q
        // reaches past the credit line.
        int upper_rows = 0;
        for (int row = 1; row <= SCREEN_ROWS; ++row) {
            if (!braille_in(terminal, row, LIGHTMAGENTA)) continue;
            if (row <= SCREEN_ROWS / 2) ++upper_rows;
            EXPECT_LT(row, prompt);
        }
        EXPECT_GE(upper_rows, 10) << terminal.dump();
        std::size_t at = terminal.row_text(prompt).find("Press");
        EXPECT_EQ(terminal.cell(static_cast<int>(at) + 1, prompt).fg, LIGHTGREEN);
        at = terminal.row_text(credit).find("Version");
        EXPECT_EQ(terminal.cell(static_cast<int>(at) + 1, credit).fg, RED);
        EXPECT_GT(prompt, SCREEN_ROWS / 2);

        closegraph();
        EXPECT_EQ(row_with(terminal, "Press any key"), 0);
        EXPECT_FALSE(braille_in(terminal, 3, LIGHTMAGENTA));
        EXPECT_TRUE(terminal.cursor_visible());
    }
}

// Where a run's characters or its braille stand on a rendered screen, as a fraction of the
// width; -1 when it is not there in that form.
double text_centre(const std::vector<ScreenCell>& cells, int cols, const std::string& text) {
    int rows = static_cast<int>(cells.size()) / cols;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int col = 0; col < cols; ++col) {
            char32_t ch = cells[static_cast<std::size_t>(row * cols + col)].ch;
            line.push_back(ch > 0 && ch < 0x80 ? static_cast<char>(ch) : ' ');
        }
        std::size_t at = line.find(text);
        if (at != std::string::npos)
            return (static_cast<double>(at) + static_cast<double>(text.size()) / 2.0) / cols;
    }
    return -1;
}

double braille_centre(const std::vector<ScreenCell>& cells, int cols, int colour) {
    int first = cols;
    int last = -1;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].ch >= BRAILLE_BLANK && cells[i].colour == colour) {
            first = std::min(first, static_cast<int>(i) % cols);
            last = std::max(last, static_cast<int>(i) % cols);
        }
    return last < 0 ? -1 : (first + last + 1) / 2.0 / cols;
}

TEST_F(Title, SmallTextTurnsToCharactersWhereItsStrokesWouldStand) {
    Canvas picture = draw_title();
    std::vector<ScreenCell> small = render_cells(picture, 80, 25);
    std::vector<ScreenCell> large = render_cells(picture, 160, 50);
    // At 80x25 both small lines are characters; at 160x50 the prompt is large enough to be
    // drawn, and the credit line, the smallest, is still characters.
    double prompt_as_text = text_centre(small, 80, "Press any key to start");
    EXPECT_GT(prompt_as_text, 0);
    EXPECT_GT(text_centre(small, 80, "Version "), 0);
    EXPECT_LT(text_centre(large, 160, "Press any key to start"), 0);
    EXPECT_GT(text_centre(large, 160, "Version "), 0);
    double prompt_as_strokes = braille_centre(large, 160, LIGHTGREEN);
    EXPECT_GT(prompt_as_strokes, 0);
    EXPECT_NEAR(prompt_as_text, prompt_as_strokes, 1.0 / 80);
    // The gothic words are strokes at both sizes.
    EXPECT_GT(braille_centre(small, 80, LIGHTMAGENTA), 0);
    EXPECT_GT(braille_centre(large, 160, LIGHTMAGENTA), 0);
}

} // namespace
