// SPDX-License-Identifier: MIT
// The stroked fonts of the graphics screen: Hershey outlines compiled into the program, their
// scale at sizes 1 to 10, and text laid out as line segments in screen pixels.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

// Marks a pen lift in a glyph's point list.
constexpr signed char PEN_UP = -128;

// One glyph: its margins and where its points start in the font's point list.
struct GlyphEntry {
    signed char left;
    signed char right;
    unsigned short first; // index of its first (x, y) pair
    unsigned short count; // pairs, pen lifts included
};

// A font as the build compiled it from a .jhf file: glyphs for codes 32 to 127.
struct FontOutline {
    const GlyphEntry* glyphs;
    int glyph_count;
    const signed char* points; // x, y pairs in font units, y downward
    int point_count;
    int cap_top;  // y of the top of the capitals
    int baseline; // y the letters stand on
};

// The outlines the build made from the Hershey fonts (generated source).
extern const FontOutline triplex_outline;
extern const FontOutline small_outline;
extern const FontOutline sansserif_outline;
extern const FontOutline gothic_outline;

// A stroked font of the graphics service: its number in the text style, and how many pixels
// one font unit takes at size 4 (scale_num / scale_den).
struct StrokedFont {
    int number;
    const char* name;
    const FontOutline* outline;
    int scale_num;
    int scale_den;
};

// A straight stroke on the screen, in pixels, in a palette colour.
struct Segment {
    double x0, y0, x1, y1;
    int colour;
};

constexpr int FIRST_CODE = 32;
constexpr int MIN_TEXT_SIZE = 1;
constexpr int MAX_TEXT_SIZE = 10;

// Pixels per font unit at a size (clamped to 1..10).
double font_scale(const StrokedFont& font, int size);

// The advance of a text in pixels, unrounded. Codes without a glyph take no room.
double text_advance(const StrokedFont& font, int size, std::string_view text);

// Appends the strokes of a text whose pen starts at (x, baseline) to out.
void lay_out_text(const StrokedFont& font, int size, std::string_view text, double x,
                  double baseline, int colour, std::vector<Segment>& out);

} // namespace platform
