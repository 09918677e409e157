// SPDX-License-Identifier: MIT
// The pictures as files: SVG drawn once on Cairo's SVG surface, PNG drawn band by band on an
// image surface a few hundred rows high and streamed through libpng, so a picture's memory does
// not grow with its height.
#pragma once

#include "sheet/output_file.hpp"

#include <cairo.h>
#include <functional>

namespace sheet {

using Drawing = std::function<void(cairo_t*)>;

// The PNG of a width x height picture, drawn in pixels on white.
void write_png(int width, int height, const Drawing& draw, const Sink& sink);
// The SVG of a width x height picture, in pixels.
void write_svg(double width, double height, const Drawing& draw, const Sink& sink);

// The rows of one PNG band: its pixels stay within this many bytes.
constexpr std::size_t BAND_BYTES = 4 << 20;

} // namespace sheet
