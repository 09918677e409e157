// SPDX-License-Identifier: MIT
#include "sheet/out/svg.hpp"

#include "sheet/draw/style.hpp"

#include <cairo-svg.h>

namespace sheet {

void write_svg(double width, double height, const Drawing& draw, const Sink& sink) {
    CStream stream(sink);
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(CStream::to_cairo, &stream, width, height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, style::PAPER.r, style::PAPER.g, style::PAPER.b);
    cairo_paint(cr);
    draw(cr);
    cairo_destroy(cr);
    finish_surface(surface, stream, "SVG");
}

} // namespace sheet
