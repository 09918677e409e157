// SPDX-License-Identifier: MIT
#include "platform/graphics/terminal.hpp"

namespace platform {

// Draws a canvas as character cells on the console and reports which adapter that console amounts
// to. Opening hides the cursor and ignores driver and mode; showing sets shown_, which tells
// closing whether there is a picture to clear.
constexpr int EGA_COLOURS = 8;
constexpr int VGA_COLOURS = 16;

int detect_adapter(const Display& display) {
    if (!display.attached) return DETECT;
    // Tested before the colours, so 256 colours without UTF-8 still give CGA.
    if (!display.utf8) return CGA;
    if (display.colours >= VGA_COLOURS) return VGA;
    if (display.colours >= EGA_COLOURS) return EGA;
    return HERCMONO;
}

int TerminalGraphics::detect() {
    return has_console() ? detect_adapter(console().display()) : DETECT;
}

// A graphics screen has no text cursor.
void TerminalGraphics::open(int, int) {
    console().set_cursor_visible(false);
}

void TerminalGraphics::show(const Canvas& canvas) {
    Console& screen = console();
    Display display = screen.display();
    std::vector<ScreenCell> cells = render_cells(canvas, display.cols, display.rows);
    screen.clear();
    for (int row = 0; row < display.rows; ++row)
        for (int col = 0; col < display.cols; ++col) {
            // Cells lie row by row from 0, while plot counts from 1: with 80 columns, cell 165 is
            // row 2, column 5, plotted at 6, 3.
            const ScreenCell& cell = cells[static_cast<std::size_t>(row * display.cols + col)];
            if (cell.ch != 0) screen.plot(col + 1, row + 1, cell.ch, cell.colour);
        }
    shown_ = true;
}

// Back in text mode the picture is gone and the cursor shows again.
void TerminalGraphics::close() {
    if (!has_console()) return;
    if (shown_) console().clear();
    shown_ = false;
    console().set_cursor_visible(true);
}

} // namespace platform
