// SPDX-License-Identifier: MIT
// The picture as an SVG file, drawn once on Cairo's SVG surface.
#pragma once

#include "sheet/out/surface.hpp"

namespace sheet {

// The SVG of a width x height picture, in pixels.
void write_svg(double width, double height, const Drawing& draw, const Sink& sink);

} // namespace sheet
