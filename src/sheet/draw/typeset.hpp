// SPDX-License-Identifier: MIT
// Text through Pango on any Cairo surface: a layout in a given font and size (in the surface's
// user units), measured and drawn. Metric hinting is off, so a text takes the same room in the
// PNG, the SVG and the PDF.
#pragma once

#include "sheet/draw/style.hpp"

#include <cairo.h>
#include <memory>
#include <pango/pangocairo.h>
#include <string_view>

namespace sheet {

struct LayoutUnref {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutUnref>;

// A layout of text in font (a family with its style, e.g. "DejaVu Sans Bold") at size; with
// width > 0 it wraps at that width.
Layout make_layout(cairo_t* cr, std::string_view text, const char* font, double size,
                   double width = -1);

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

// Draws the layout with its top left at (x, y).
void show(cairo_t* cr, PangoLayout* layout, double x, double y, style::Colour colour);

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
