// SPDX-License-Identifier: MIT
// The blocks of the map that match no tile, drawn as the file has them: floor under the block,
// and each of its characters in its own square in a monospace font, so a gamemaster's edit
// shows as it was typed. The players' copy leaves out the marks it hides elsewhere (an "S", and
// the digits of a room number).
#pragma once

#include "sheet/plan/plan.hpp"

#include <cairo.h>

namespace sheet {

// Draws the plan's unknown blocks, in map squares.
void draw_unknown_blocks(cairo_t* cr, const Plan& plan);

} // namespace sheet
