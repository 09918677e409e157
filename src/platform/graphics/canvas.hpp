// SPDX-License-Identifier: MIT
// The graphics screen's picture: what the text operations drew, kept as strokes in screen
// pixels, and its rendering onto terminal cells as Unicode braille (2x4 dots a cell).
#pragma once

#include "platform/graphics/font.hpp"

#include <string>
#include <vector>

namespace platform {

// One outtextxy: the text, its box on the screen and the strokes it drew.
struct TextRun {
    std::string text;
    int colour = 0;
    double left = 0;       // the pen's start
    double right = 0;      // left + the text's advance
    double cap_top = 0;    // top of the capitals
    double baseline = 0;   // the line the letters stand on
    std::size_t first = 0; // its strokes in the canvas's segments
    std::size_t count = 0;
};

class Canvas {
  public:
    Canvas(int width = 640, int height = 480) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<TextRun>& runs() const { return runs_; }
    const std::vector<Segment>& segments() const { return segments_; }
    bool empty() const { return segments_.empty() && runs_.empty(); }

    // Lays the text out with its pen at (x, baseline) and keeps it.
    const TextRun& add_text(const StrokedFont& font, int size, std::string_view text, double x,
                            double baseline, int colour);
    // A straight line in pixels, one dot wide wherever it is shown.
    void add_line(double x0, double y0, double x1, double y1, int colour);
    void clear(int width, int height);

  private:
    int width_;
    int height_;
    std::vector<TextRun> runs_;
    std::vector<Segment> segments_;
};

// A terminal cell of the rendered screen; ch 0 leaves the cell blank.
struct ScreenCell {
    char32_t ch = 0;
    int colour = 0;
};

// Below this height of the capitals, in braille dots, a text's strokes cannot be read (a
// letter needs about two cell rows for its bars and bowls to stay apart); such a text is
// written as ordinary terminal characters where its strokes would stand.
constexpr double MIN_STROKED_CAP_DOTS = 8.0;

constexpr char32_t BRAILLE_BLANK = U'\u2800';

// The braille bit of the dot at column dx (0..1) and row dy (0..3) of a cell. The first six
// dots run down the left column, then down the right; the bottom row came later as dots 7, 8.
constexpr unsigned braille_bit(int dx, int dy) {
    constexpr unsigned bits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    return bits[dy][dx];
}

// Renders the canvas onto cols x rows cells (row by row): whatever it drew is fitted to the
// cells with the same scale on both axes (a braille dot is about square) and centred; strokes
// are drawn one dot wide at that resolution, each cell taking the colour most of its lit dots
// have. Text too small to read as strokes is written as characters.
std::vector<ScreenCell> render_cells(const Canvas& canvas, int cols, int rows);

} // namespace platform
