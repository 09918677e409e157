// SPDX-License-Identifier: MIT
#include "platform/graphics/font.hpp"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// The stroked-font sizes: size 4 draws the font at its own scale; the others are these
// ratios of it (numerator, denominator), sizes 1 to 10.
constexpr std::array<std::array<int, 2>, 10> SIZE_RATIO = {{
    {3, 5},
    {2, 3},
    {3, 4},
    {1, 1},
    {4, 3},
    {5, 3},
    {2, 1},
    {5, 2},
    {3, 1},
    {4, 1},
}};

// The cast keeps bytes above 127 from turning negative where char is signed. 'H' is 72, so index
// 40; control codes fall below 0 and codes past the table are refused, both giving null.
const GlyphEntry* glyph_for(const FontOutline& outline, char ch) {
    int index = static_cast<unsigned char>(ch) - FIRST_CODE;
    if (index < 0 || index >= outline.glyph_count) return nullptr;
    return &outline.glyphs[index];
}

} // namespace

// The font's own scale times the size's ratio, multiplied as integers and divided once. A 4/5 font
// at size 1 gives (4 * 3) / (5 * 5) = 0.48 pixels a unit. The clamp also keeps the table index in
// range.
double font_scale(const StrokedFont& font, int size) {
    size = std::clamp(size, MIN_TEXT_SIZE, MAX_TEXT_SIZE);
    const auto& ratio = SIZE_RATIO[static_cast<std::size_t>(size - 1)];
    return static_cast<double>(font.scale_num * ratio[0]) / (font.scale_den * ratio[1]);
}

// Sums whole font units and scales once at the end. The widths are those lay_out_text moves its
// pen by, so the measured box matches the drawn text.
double text_advance(const StrokedFont& font, int size, std::string_view text) {
    int units = 0;
    for (char ch : text)
        if (const GlyphEntry* glyph = glyph_for(*font.outline, ch))
            units += glyph->right - glyph->left;
    return units * font_scale(font, size);
}

void lay_out_text(const StrokedFont& font, int size, std::string_view text, double x,
                  double baseline, int colour, std::vector<Segment>& out) {
    const FontOutline& outline = *font.outline;
    double scale = font_scale(font, size);
    for (char ch : text) {
        const GlyphEntry* glyph = glyph_for(outline, ch);
        if (glyph == nullptr) continue;
        // Shifts the glyph so that its left margin falls on the pen: with left -8, scale 0.5 and
        // the pen at 100, the origin is 104 and a point at x -8 lands on 100.
        double origin = x - glyph->left * scale;
        int points_in_stroke = 0;
        double last_x = 0;
        double last_y = 0;
        // A stroke of one point is a dot: it is kept as a segment of no length.
        auto end_stroke = [&] {
            if (points_in_stroke == 1)
                out.push_back(Segment{last_x, last_y, last_x, last_y, colour});
            points_in_stroke = 0;
        };
        for (int i = 0; i < glyph->count; ++i) {
            const signed char* point = outline.points + 2 * (glyph->first + i);
            // The x value alone marks a lift, so no real point may have x -128.
            if (point[0] == PEN_UP) {
                end_stroke();
                continue;
            }
            double px = origin + point[0] * scale;
            double py = baseline + (point[1] - outline.baseline) * scale;
            // A stroke's first point only sets the start; each later one is joined to the point
            // before it.
            if (points_in_stroke > 0) out.push_back(Segment{last_x, last_y, px, py, colour});
            last_x = px;
            last_y = py;
            ++points_in_stroke;
        }
        // Lifts stand between strokes, not after the last, so a closing one-point stroke is only
        // kept by this call.
        end_stroke();
        x += (glyph->right - glyph->left) * scale;
    }
}

} // namespace platform
