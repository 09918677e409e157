// SPDX-License-Identifier: MIT
// Text through Pango on any Cairo surface: a layout in a given font and size (in the surface's
// user units), measured and drawn. Metric hinting is off, so a text takes the same room in the
// PNG, the SVG and the PDF. All files and formats share one font map, which is not made for
// threads: every use of Pango here takes its lock, so layouts are made, measured, drawn and let
// go only through these routines.
#pragma once

#include "sheet/draw/style.hpp"

#include <cairo.h>
#include <cstddef>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// Lets go of a layout.
void release_layout(PangoLayout* layout);

struct LayoutUnref {
    void operator()(PangoLayout* layout) const { release_layout(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutUnref>;

// A layout of text in font (a family with its style, e.g. "DejaVu Sans Bold") at size; with
// width > 0 it wraps at that width. The text is fitted first (fit_text).
Layout make_layout(cairo_t* cr, std::string_view text, const char* font, double size,
                   double width = -1);

// A text longer than this many characters is cut, and ends in a mark saying how many more the
// file holds: a paragraph stays within a page even in a table's narrowest text column, and its
// layout time bounded.
constexpr std::size_t MAX_TEXT_CHARACTERS = 2000;
// A run of more characters than this without a blank may break after any character, as Pango
// otherwise takes time growing with the square of the run's length to wrap it. It is longer
// than a line of the widest column, so a shorter word goes whole onto the next line where it
// fits there.
constexpr std::size_t LONG_RUN = 200;

// Text as it goes into a layout: valid UTF-8, cut at MAX_TEXT_CHARACTERS with its mark, and,
// for a layout that wraps, with a break allowed (a zero-width space) after each character of a
// run longer than LONG_RUN.
std::string fit_text(std::string_view text, bool wraps = true);

struct Extent {
    double width = 0;
    double height = 0;
};

// The layout's logical size, in user units.
Extent extent_of(PangoLayout* layout);
// The layout's ink box: where its glyphs' ink lies, from the layout's top left.
struct InkBox {
    double x, y, width, height;
};
InkBox ink_of(PangoLayout* layout);

// A letter of a short label set by its ink: its layout and where its top left goes.
struct InkLetter {
    Layout layout;
    double x = 0;
    double y = 0;
};
// The text's letters one by one by their ink, 8% of the size apart, the whole centred on
// (x, y): the font's own advances leave a "1" or a "J" standing apart from its neighbour.
// Letters for which centred is false (a "J" that hangs below the line) are left out of the
// height it is centred by.
std::vector<InkLetter> set_by_ink(cairo_t* cr, std::string_view text, const char* font, double size,
                                  double x, double y, bool (*centred)(char) = nullptr);

// Draws the layout with its top left at (x, y).
void show(cairo_t* cr, PangoLayout* layout, double x, double y, style::Colour colour);
// Adds the outlines of the layout's glyphs, its top left at the current point, to the path.
void add_text_path(cairo_t* cr, PangoLayout* layout);
// Draws the layout as show does, its letters ringed by a halo of that width in halo_colour.
void show_with_halo(cairo_t* cr, PangoLayout* layout, double x, double y, style::Colour colour,
                    double halo, style::Colour halo_colour);
// Draws letters set by set_by_ink, with a halo where halo > 0; text kept as text keeps them
// as one word.
void show_letters(cairo_t* cr, const std::vector<InkLetter>& letters, style::Colour colour,
                  double halo = 0, style::Colour halo_colour = {});

// A context for measuring only (1 user unit = 1 pixel).
class Measure {
  public:
    Measure();
    ~Measure();
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    cairo_t* cr() const { return cr_; }

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Lets go of the font machinery's caches before the program ends.
void release_fonts();

} // namespace sheet
