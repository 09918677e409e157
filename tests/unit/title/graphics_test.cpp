// SPDX-License-Identifier: MIT
#include "platform/graphics/graphics.hpp"
#include "platform/graphics/memory.hpp"
#include "platform/platform.hpp"
#include "support/sandbox.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace platform;

// The graphics service open on an in-memory VGA screen with everything built in registered.
class Graphics : public testing_support::Sandbox {
  protected:
    // The base set-up runs first, then the screen is plugged in and the drivers and fonts
    // registered, and only then is initgraph called. With DETECT it needs a registered driver that
    // suits the screen, and fails with GR_FILE_NOT_FOUND if there is none.
    void SetUp() override {
        Sandbox::SetUp();
        set_graphics(&screen_);
        // Registering gives a number of zero or more on success and a negative error code on
        // failure, hence the check against 0.
        for (const GraphicsDriver* d : {&EGAVGA_driver_far, &CGA_driver_far, &Herc_driver_far})
            ASSERT_GE(registerfarbgidriver(*d), 0);
        for (const StrokedFont* f :
             {&triplex_font_far, &small_font_far, &sansserif_font_far, &gothic_font_far})
            ASSERT_GE(registerfarbgifont(*f), 0);
        int driver = DETECT;
        int mode = 0;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), GR_OK);
    }
    // A test may already have closed the graphics itself; closing again does nothing. The sandbox
    // is torn down last, in the reverse order of SetUp.
    void TearDown() override {
        closegraph();
        Sandbox::TearDown();
    }

    // Needs at least one run on the canvas, since back() of an empty list is undefined. Fetch it
    // again after each outtextxy rather than keeping the reference.
    const TextRun& last_run() const { return graphics_canvas().runs().back(); }

    MemoryGraphics screen_{VGA};
};

// Bounding box of the strokes themselves, as opposed to the advance from run.left to run.right,
// which includes the side bearings.
struct Ink {
    double x0, y0, x1, y1;
};

// Looks only at the run's own slice of the canvas's segments, so earlier text does not count. The
// box starts inside out and grows with each segment; a run without segments, such as a lone space,
// would come back with x0 = 1e9 and x1 = -1e9.
Ink ink_of(const Canvas& canvas, const TextRun& run) {
    Ink ink{1e9, 1e9, -1e9, -1e9};
    for (std::size_t i = run.first; i < run.first + run.count; ++i) {
        const Segment& s = canvas.segments()[i];
        // A stroke may be drawn in either direction, so both of its ends are tried for the minimum
        // as well as the maximum.
        ink.x0 = std::min({ink.x0, s.x0, s.x1});
        ink.x1 = std::max({ink.x1, s.x0, s.x1});
        ink.y0 = std::min({ink.y0, s.y0, s.y1});
        ink.y1 = std::max({ink.y1, s.y0, s.y1});
    }
    return ink;
}

TEST_F(Graphics, TextwidthIsTheWidthOfWhatOuttextxyDraws) {
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    for (int font : {TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT})
        for (int size : {1, 3, 4, 7, 10}) {
            SCOPED_TRACE(std::to_string(font) + " size " + std::to_string(size));
            settextstyle(font, HORIZ_DIR, size);
            outtextxy(10, 100, "Press any key");
            const TextRun& run = last_run();
            // The run's edges are fractional while textwidth gives whole pixels, so the two may
            // differ by up to half a pixel.
            EXPECT_NEAR(run.right - run.left, textwidth("Press any key"), 0.5);
            // The strokes stay inside the advance, give or take the side bearings.
            Ink ink = ink_of(graphics_canvas(), run);
            EXPECT_GE(ink.x0, run.left);
            EXPECT_LE(ink.x1, run.right);
        }
}

TEST_F(Graphics, SizesScaleAsTheStrokedFontConventionDoes) {
    // Size 4 is the font's own scale; the rest are these ratios of it.
    const double ratio[] = {0.6, 2.0 / 3, 0.75, 1, 4.0 / 3, 5.0 / 3, 2, 2.5, 3, 4};
    const char* text = "The quick brown fox jumps over the lazy dog";
    for (int font : {TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT}) {
        settextstyle(font, HORIZ_DIR, 4);
        // Taken at size 4, where the ratio is 1, so every expected width below is a multiple of
        // this one.
        double base = textwidth(text);
        // The tolerance adds half a pixel for the width under test to the rounding error of base,
        // which grows with the ratio. At size 10 the ratio is 4, so it is 0.5 + 2 = 2.5 pixels; at
        // size 1 it is 0.5 + 0.3 = 0.8.
        for (int size = 1; size <= 10; ++size) {
            SCOPED_TRACE(std::to_string(font) + " size " + std::to_string(size));
            settextstyle(font, HORIZ_DIR, size);
            // Both widths are rounded to whole pixels.
            EXPECT_NEAR(textwidth(text), base * ratio[size - 1], 0.5 + 0.5 * ratio[size - 1]);
        }
    }
    // Out of range, the nearest size is used.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 10);
    // Sizes 10 and 14 must end up at the same scale, so their widths are compared exactly, without
    // a rounding allowance.
    int largest = textwidth(text);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 14);
    EXPECT_EQ(textwidth(text), largest);
}

TEST_F(Graphics, GothicTitleWordsSpanTheScreenAndStayApart) {
    setcolor(13);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 7);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(325, 40, "Vorlantic");
    // The box is a copy, so it stays valid when the second word is drawn.
    Ink upper = ink_of(graphics_canvas(), last_run());
    outtextxy(325, 120, "Quennick");
    Ink lower = ink_of(graphics_canvas(), last_run());
    for (const Ink& word : {upper, lower}) {
        EXPECT_GE(word.x0, 0);
        EXPECT_LE(word.x1, 640);
        // 0.7 * 640 is 448 pixels: each word has to fill most of the width without leaving the
        // screen.
        EXPECT_GT(word.x1 - word.x0, 0.7 * 640);
    }
    // y grows downwards, so the lowest ink of the first word must lie above the highest ink of the
    // second.
    EXPECT_LT(upper.y1, lower.y0);
}

TEST_F(Graphics, JustificationPlacesTheTextOnThePoint) {
    struct Case {
        int horizontal;
        int vertical;
    };
    const Case cases[] = {{LEFT_TEXT, BOTTOM_TEXT},
                          {CENTER_TEXT, CENTER_TEXT},
                          {CENTER_TEXT, BOTTOM_TEXT},
                          {RIGHT_TEXT, TOP_TEXT},
                          {LEFT_TEXT, CENTER_TEXT}};
    // H and E have strokes that reach both the cap line and the baseline, which lets the ink box
    // be compared with the run's own lines at the end of the loop.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + "," + std::to_string(c.vertical));
        settextjustify(c.horizontal, c.vertical);
        outtextxy(300, 200, "HEH");
        const TextRun& run = last_run();
        // Works back from the finished run to the point that was asked for. With CENTER_TEXT, a
        // run from 260 to 340 gives (260 + 340) / 2 = 300, the x passed to outtextxy.
        double x = c.horizontal == LEFT_TEXT     ? run.left
                   : c.horizontal == CENTER_TEXT ? (run.left + run.right) / 2
                                                 : run.right;
        // Vertical centring is on the capitals, halfway between cap line and baseline; descenders
        // have no part in it.
        double y = c.vertical == BOTTOM_TEXT   ? run.baseline
                   : c.vertical == CENTER_TEXT ? (run.cap_top + run.baseline) / 2
                                               : run.cap_top;
        // Positions are kept unrounded, so only floating-point noise is allowed here, unlike the
        // half pixel for textwidth below.
        EXPECT_NEAR(x, 300, 1e-9);
        EXPECT_NEAR(y, 200, 1e-9);
        EXPECT_NEAR(run.right - run.left, textwidth("HEH"), 0.5);
        // The capitals are drawn from the cap line down to the baseline.
        Ink ink = ink_of(graphics_canvas(), run);
        EXPECT_NEAR(ink.y0, run.cap_top, 1e-9);
        EXPECT_NEAR(ink.y1, run.baseline, 1e-9);
    }
}

TEST_F(Graphics, DrawingWhileClosedFailsAndDrawsNothing) {
    closegraph();
    // The screen counts how often it has been closed. The second closegraph must not reach it, so
    // the count stays at 1.
    EXPECT_EQ(screen_.closes(), 1);
    closegraph();
    EXPECT_EQ(screen_.closes(), 1);
    outtextxy(10, 10, "x");
    // Reading graphresult also clears it: the first call returns the error, the second GR_OK. An
    // extra call before these two lines would swallow the error.
    EXPECT_EQ(graphresult(), GR_NO_INIT_GRAPH);
    EXPECT_EQ(graphresult(), GR_OK);
    EXPECT_TRUE(graphics_canvas().empty());
}

TEST(GraphicsRegistration, ChecksEachBuiltInPiece) {
    // These tests do not use the fixture, so they clear the registered drivers and fonts
    // themselves, before and after.
    platform::reset();
    // A driver with a name but nothing behind it must be refused, while a real one returns its
    // driver number.
    const GraphicsDriver nothing = {"NONE", {}, 0};
    EXPECT_EQ(registerfarbgidriver(nothing), GR_INVALID_DRIVER);
    EXPECT_EQ(registerfarbgidriver(EGAVGA_driver_far), EGA);

    // The other 95 entries are all zero and ask for no points, so entry 40 alone makes the font
    // invalid: it wants 9 points starting at 0 from a list that holds one x, y pair.
    GlyphEntry broken_glyphs[96] = {};
    broken_glyphs[40] = GlyphEntry{-5, 5, 0, 9}; // points past the end of the list
    const signed char one_point[] = {0, 0};
    const FontOutline broken = {broken_glyphs, 96, one_point, 1, -12, 9};
    const StrokedFont damaged = {GOTHIC_FONT, "gothic", &broken, 1, 1};
    EXPECT_EQ(registerfarbgifont(damaged), GR_INVALID_FONT);
    // The refused font carried the gothic number, so this loop also shows that it does not block
    // the real gothic font.
    for (const StrokedFont* f :
         {&triplex_font_far, &small_font_far, &sansserif_font_far, &gothic_font_far})
        EXPECT_EQ(registerfarbgifont(*f), f->number);
    platform::reset();
}

TEST(GraphicsRegistration, AnUnregisteredDriverIsNotFound) {
    platform::reset();
    MemoryGraphics vga(VGA);
    set_graphics(&vga);
    // Only the CGA driver is registered while the screen is a VGA, so detection finds no driver to
    // match.
    registerfarbgidriver(CGA_driver_far);
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    // Kept in a variable because reading graphresult resets it, and the code is needed again for
    // grapherrormsg.
    int result = graphresult();
    EXPECT_EQ(result, GR_FILE_NOT_FOUND);
    // initgraph writes the error code into driver as well, replacing DETECT.
    EXPECT_EQ(driver, GR_FILE_NOT_FOUND);
    EXPECT_STREQ(grapherrormsg(result), "No driver for this display");
    EXPECT_FALSE(vga.is_open());
    platform::reset();
}

// --- The braille screen ---

std::vector<ScreenCell> render_lines(const std::vector<Segment>& lines, int cols, int rows) {
    // Lines are added in the order given, which matters where two of them share a dot.
    Canvas canvas;
    for (const Segment& s : lines)
        canvas.add_line(s.x0, s.y0, s.x1, s.y1, s.colour);
    return render_cells(canvas, cols, rows);
}

TEST(Braille, DotsOfAKnownCell) {
    // Each drawing spans the cell's 2x4 dots exactly, so a pixel is a dot.
    struct Case {
        const char* shape;
        std::vector<Segment> lines;
        char32_t cell;
    };
    // Dots count 1, 2, 4 and 0x40 down the left column and 8, 0x10, 0x20 and 0x80 down the right.
    // The L is 0x47 + 0x80 = 0xC7, so U+28C7. A line whose ends coincide lights a single dot; some
    // cases use one to stretch the drawing to the full 2x4.
    const Case cases[] = {
        {"L", {{0, 0, 0, 3, 13}, {0, 3, 1, 3, 13}}, U'\u28C7'},
        {"hook", {{0, 0, 1, 0, 13}, {1, 0, 1, 3, 13}}, U'\u28B9'},
        {"top left and bottom right", {{0, 0, 0, 0, 13}, {1, 3, 1, 3, 13}}, U'\u2881'},
        {"top right and bottom left", {{1, 0, 1, 0, 13}, {0, 3, 0, 3, 13}}, U'\u2848'},
        {"left column's upper three", {{0, 0, 0, 2, 13}, {1, 3, 1, 3, 13}}, U'\u2887'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        std::vector<ScreenCell> cells = render_lines(c.lines, 1, 1);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(static_cast<unsigned>(cells[0].ch), static_cast<unsigned>(c.cell));
    }
}

TEST(Braille, ACellTakesTheColourOfMostOfItsDots) {
    // Four dots down the left, two along the bottom; they share the corner, drawn last.
    std::vector<ScreenCell> cells = render_lines({{0, 0, 0, 3, 13}, {0, 3, 1, 3, 4}}, 1, 1);
    // With the corner going to the later line, this is three dots against two. The next case swaps
    // the colours, so a rule that favours the higher or lower colour number would fail one of
    // them.
    EXPECT_EQ(cells[0].colour, 13);
    cells = render_lines({{0, 0, 0, 3, 4}, {0, 3, 1, 3, 13}}, 1, 1);
    EXPECT_EQ(cells[0].colour, 4);
    cells = render_lines({{0, 0, 0, 1, 4}, {0, 3, 1, 3, 10}, {1, 0, 1, 1, 10}}, 1, 1);
    // Colour 10 has four dots from two separate lines against two of colour 4, so dots are added
    // up by colour and not by line.
    EXPECT_EQ(cells[0].colour, 10);
}

struct Lit {
    // Starts inside out, so the first lit dot sets all four sides. If nothing is lit, x0 stays
    // above x1.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};

// The lit dots' bounding box, in dots.
Lit lit_dots(const std::vector<ScreenCell>& cells, int cols) {
    Lit lit;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        char32_t ch = cells[i].ch;
        // Cells that hold no braille pattern are skipped; the 256 patterns follow BRAILLE_BLANK,
        // and the offset from it is the set of dot bits.
        if (ch < BRAILLE_BLANK || ch > BRAILLE_BLANK + 0xFF) continue;
        unsigned bits = ch - BRAILLE_BLANK;
        // Cells are stored row by row. With 80 columns, cell 85 is column 5 of row 1 and covers
        // dots 10 to 11 across and 4 to 7 down.
        int col = static_cast<int>(i) % cols;
        int row = static_cast<int>(i) / cols;
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (bits & braille_bit(dx, dy)) {
                    lit.x0 = std::min(lit.x0, col * 2 + dx);
                    lit.x1 = std::max(lit.x1, col * 2 + dx);
                    lit.y0 = std::min(lit.y0, row * 4 + dy);
                    lit.y1 = std::max(lit.y1, row * 4 + dy);
                }
    }
    return lit;
}

TEST(Braille, TheDrawingIsFittedWithOneScaleForBothAxes) {
    // A square in a corner of the screen: fitted to itself, not to the screen, and square.
    const std::vector<Segment> square = {{500, 300, 600, 300, 13},
                                         {600, 300, 600, 400, 13},
                                         {600, 400, 500, 400, 13},
                                         {500, 400, 500, 300, 13}};
    struct Size {
        int cols, rows;
    };
    for (Size size : {Size{80, 25}, Size{160, 50}, Size{40, 40}}) {
        SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
        std::vector<ScreenCell> cells = render_lines(square, size.cols, size.rows);
        Lit lit = lit_dots(cells, size.cols);
        // A cell is 2 dots wide and 4 high, so 80x25 gives 160x100 dots and a limit of 100. At
        // 40x40 it is 80x160, and the width becomes the limit.
        int shorter = std::min(size.cols * 2, size.rows * 4);
        EXPECT_EQ(lit.x1 - lit.x0, lit.y1 - lit.y0);
        // A square filling 100 dots runs from 0 to 99, a difference of 99; shorter - 2 leaves room
        // for one dot of rounding.
        EXPECT_GE(lit.x1 - lit.x0, shorter - 2);
        // Centred on the other axis.
        EXPECT_NEAR(lit.x0 + lit.x1, size.cols * 2 - 1, 1);
        // For a centred box the first and last dot add up to the highest index: of 160 dots, 30
        // and 129 give 159. The tolerance of 1 covers a box that cannot be centred exactly.
        EXPECT_NEAR(lit.y0 + lit.y1, size.rows * 4 - 1, 1);
    }
}

TEST(Braille, StrokesAreOneDotWide) {
    // A long diagonal lights exactly one dot per column.
    std::vector<ScreenCell> cells = render_lines({{0, 0, 100, 100, 13}}, 50, 25);
    std::vector<int> per_column(100, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A blank cell holds 0, and subtracting BRAILLE_BLANK from that would wrap round to a
        // large number with stray bits set.
        if (cells[i].ch == 0) continue;
        unsigned bits = cells[i].ch - BRAILLE_BLANK;
        int col = static_cast<int>(i) % 50;
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (bits & braille_bit(dx, dy))
                    ++per_column[static_cast<std::size_t>(col * 2 + dx)];
    }
    // A count of 0 would be a gap in the line, 2 or more a stroke that is too thick.
    for (int n : per_column)
        EXPECT_EQ(n, 1);
}

} // namespace
