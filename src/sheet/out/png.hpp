// SPDX-License-Identifier: MIT
// The picture as a PNG file, drawn band by band on an image surface a few hundred rows high and
// streamed through libpng, so a picture's memory does not grow with its height.
#pragma once

#include "sheet/out/surface.hpp"

namespace sheet {

// The PNG of a width x height picture, drawn in pixels on white.
void write_png(int width, int height, const Drawing& draw, const Sink& sink);

// The rows of one PNG band: its pixels stay within this many bytes.
constexpr std::size_t BAND_BYTES = 4 << 20;

} // namespace sheet
