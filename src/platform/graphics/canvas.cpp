// SPDX-License-Identifier: MIT
#include "platform/graphics/canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// Records drawn text and lines as segments in screen pixels, and turns that picture into terminal
// cells on request. Each text run remembers which slice of the shared segment list is its own, so
// rendering can leave those strokes out and write characters instead. Rendering first boxes all
// the segments, derives one scale and offset from the box, draws the remaining strokes into a dot
// grid, packs the dots into braille cells and last puts the small texts over them.
constexpr int DOTS_ACROSS = 2;
constexpr int DOTS_DOWN = 4;
constexpr int COLOURS = 16;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;

    // The first point sets all four edges. Without the any flag the box would start at (0, 0) and
    // stretch to the screen's corner.
    void take(double x, double y) {
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
            return;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

// Screen pixels to braille dots.
struct Fit {
    double scale = 1;
    double ox = 0;
    double oy = 0;
    int dot_x(double x) const { return static_cast<int>(std::lround(x * scale + ox)); }
    int dot_y(double y) const { return static_cast<int>(std::lround(y * scale + oy)); }
};

// The smaller of the two axis ratios wins, so the ink fits both ways, and the spare room is
// halved. Ink over x 0..639 and y 100..200 on 160 x 100 dots gives min(159/639, 99/100), about
// 0.249; y 100 then lands on dot 37 and y 200 on dot 62.
Fit fit_to(const Box& ink, int dots_w, int dots_h) {
    // At least one pixel, so that a purely horizontal or vertical picture does not divide by zero.
    double w = std::max(ink.x1 - ink.x0, 1.0);
    double h = std::max(ink.y1 - ink.y0, 1.0);
    Fit fit;
    fit.scale = std::min((dots_w - 1) / w, (dots_h - 1) / h);
    fit.ox = ((dots_w - 1) - w * fit.scale) / 2 - ink.x0 * fit.scale;
    fit.oy = ((dots_h - 1) - h * fit.scale) / 2 - ink.y0 * fit.scale;
    return fit;
}

class DotGrid {
  public:
    DotGrid(int w, int h) : w_(w), h_(h), colour_(static_cast<std::size_t>(w * h), -1) {}

    // Bresenham's line for every direction, both ends included. dy is kept negative so that one
    // error term serves both axes. From (0, 0) to (3, 1) it sets (0,0), (1,0), (2,1) and (3,1).
    void line(int x0, int y0, int x1, int y1, int colour) {
        int dx = std::abs(x1 - x0);
        int dy = -std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1;
        int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0, colour);
            // Tested after the dot is set, so a segment of no length still leaves its one dot.
            if (x0 == x1 && y0 == y1) return;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    // Gives -1 for an unlit dot. There is no range check here, unlike in set: x and y must lie
    // inside the grid.
    int at(int x, int y) const { return colour_[static_cast<std::size_t>(y * w_ + x)]; }

  private:
    void set(int x, int y, int colour) {
        if (x >= 0 && x < w_ && y >= 0 && y < h_)
            colour_[static_cast<std::size_t>(y * w_ + x)] = colour;
    }

    int w_;
    int h_;
    std::vector<int> colour_;
};

// Lit dots are combined into the offset from the blank braille character: top left and bottom
// right give 0x01 | 0x80, so U+2881.
ScreenCell braille_cell(const DotGrid& dots, int col, int row) {
    unsigned bits = 0;
    std::array<int, COLOURS> votes{};
    for (int dy = 0; dy < DOTS_DOWN; ++dy)
        for (int dx = 0; dx < DOTS_ACROSS; ++dx) {
            int colour = dots.at(col * DOTS_ACROSS + dx, row * DOTS_DOWN + dy);
            if (colour < 0) continue;
            bits |= braille_bit(dx, dy);
            ++votes[static_cast<std::size_t>(colour & (COLOURS - 1))];
        }
    if (bits == 0) return {};
    // max_element returns the first of equals, so a tie goes to the lower colour number.
    auto most = std::max_element(votes.begin(), votes.end());
    return ScreenCell{BRAILLE_BLANK + bits, static_cast<int>(most - votes.begin())};
}

void write_text(std::vector<ScreenCell>& cells, int cols, int rows, const TextRun& run,
                const Fit& fit) {
    // The row holding the middle of the capitals. floor, not a plain cast, sends a spot just above
    // the screen to row -1, where it is dropped, instead of to row 0.
    int row = static_cast<int>(
        std::floor(((run.cap_top + run.baseline) / 2 * fit.scale + fit.oy) / DOTS_DOWN));
    double centre = ((run.left + run.right) / 2 * fit.scale + fit.ox) / DOTS_ACROSS;
    // One byte takes one cell, centred on the run's box: five characters around column 40 start at
    // 37.5, rounded to 38.
    int col = static_cast<int>(std::lround(centre - static_cast<double>(run.text.size()) / 2));
    if (row < 0 || row >= rows) return;
    for (std::size_t i = 0; i < run.text.size(); ++i, ++col) {
        // Characters off either side are skipped one by one; their index would otherwise fall in a
        // neighbouring row.
        if (col < 0 || col >= cols) continue;
        unsigned char ch = static_cast<unsigned char>(run.text[i]);
        cells[static_cast<std::size_t>(row * cols + col)] =
            ScreenCell{ch < 0x80 ? static_cast<char32_t>(ch) : U'?', run.colour};
    }
}

} // namespace

// The returned reference points into runs_, so it holds only until the next add_text or clear.
const TextRun& Canvas::add_text(const StrokedFont& font, int size, std::string_view text, double x,
                                double baseline, int colour) {
    TextRun run;
    run.text = std::string(text);
    run.colour = colour;
    run.left = x;
    run.right = x + text_advance(font, size, text);
    run.baseline = baseline;
    run.cap_top =
        baseline + (font.outline->cap_top - font.outline->baseline) * font_scale(font, size);
    // Must be read before lay_out_text appends, since the run's strokes are the slice from here to
    // the new end.
    run.first = segments_.size();
    lay_out_text(font, size, text, x, baseline, colour, segments_);
    run.count = segments_.size() - run.first;
    runs_.push_back(std::move(run));
    return runs_.back();
}

void Canvas::add_line(double x0, double y0, double x1, double y1, int colour) {
    segments_.push_back(Segment{x0, y0, x1, y1, colour});
}

// Both lists go together, because the runs index into the segments.
void Canvas::clear(int width, int height) {
    width_ = width;
    height_ = height;
    runs_.clear();
    segments_.clear();
}

std::vector<ScreenCell> render_cells(const Canvas& canvas, int cols, int rows) {
    // Negative sizes count as 0, so the product cannot become a huge unsigned length.
    std::vector<ScreenCell> cells(static_cast<std::size_t>(std::max(cols, 0) * std::max(rows, 0)));
    if (cols <= 0 || rows <= 0) return cells;
    Box ink;
    // Strokes of texts that end up as characters count here too, so the layout does not depend on
    // how a text is shown.
    for (const Segment& s : canvas.segments()) {
        ink.take(s.x0, s.y0);
        ink.take(s.x1, s.y1);
    }
    if (!ink.any) return cells;
    int dots_w = cols * DOTS_ACROSS;
    int dots_h = rows * DOTS_DOWN;
    Fit fit = fit_to(ink, dots_w, dots_h);

    DotGrid dots(dots_w, dots_h);
    std::vector<bool> stroked(canvas.segments().size(), true);
    std::vector<const TextRun*> as_text;
    for (const TextRun& run : canvas.runs()) {
        // Capitals 20 pixels high at scale 0.25 are 5 dots, below the 8 needed, so the run becomes
        // characters; at 40 pixels they are 10 dots and stay strokes.
        if ((run.baseline - run.cap_top) * fit.scale >= MIN_STROKED_CAP_DOTS) continue;
        as_text.push_back(&run);
        std::fill_n(stroked.begin() + static_cast<std::ptrdiff_t>(run.first), run.count, false);
    }
    for (std::size_t i = 0; i < canvas.segments().size(); ++i) {
        const Segment& s = canvas.segments()[i];
        if (stroked[i])
            dots.line(fit.dot_x(s.x0), fit.dot_y(s.y0), fit.dot_x(s.x1), fit.dot_y(s.y1), s.colour);
    }
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            cells[static_cast<std::size_t>(row * cols + col)] = braille_cell(dots, col, row);
    // Has to follow the braille pass, which assigns every cell and would wipe the characters.
    for (const TextRun* run : as_text)
        write_text(cells, cols, rows, *run, fit);
    return cells;
}

} // namespace platform
