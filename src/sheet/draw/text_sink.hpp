// SPDX-License-Identifier: MIT
// Where a picture's text goes when it is kept as text rather than drawn as glyphs: an SVG holds
// its titles, names and numbers as text that can be searched and selected. While a sink is set
// on a thread, every text drawn there goes to it instead of the surface.
#pragma once

#include "sheet/draw/style.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <vector>

namespace sheet {

// A layout of one letter with its top left at (x, y).
struct PlacedLetter {
    PangoLayout* layout;
    double x;
    double y;
};

class TextSink {
  public:
    virtual ~TextSink() = default;
    // The layout's text with its top left at (x, y) in cr's user space, in colour; with a halo
    // of that width in halo_colour around its letters when halo > 0.
    virtual void text(cairo_t* cr, PangoLayout* layout, double x, double y, style::Colour colour,
                      double halo, style::Colour halo_colour) = 0;
    // Letters set one by one that read as one word (a room's number, a join's label).
    virtual void letters(cairo_t* cr, const std::vector<PlacedLetter>& letters,
                         style::Colour colour, double halo, style::Colour halo_colour) = 0;
};

// The sink set on this thread, or nullptr.
TextSink* text_sink();

// Sets a sink on this thread for as long as it lives.
class TextSinkScope {
  public:
    explicit TextSinkScope(TextSink& sink);
    ~TextSinkScope();
    TextSinkScope(const TextSinkScope&) = delete;
    TextSinkScope& operator=(const TextSinkScope&) = delete;

  private:
    TextSink* before_;
};

} // namespace sheet
