// SPDX-License-Identifier: MIT
// The module typeset as the level's key, for reading at the table: the gamemaster's note, the
// roaming monsters as a table, and one block for each room (its name, description, monsters with
// boxes to tick off their hit points, treasure with containers and traps, traps, contents, stairs).
// Blocks are made of pieces that the page layout places one under another.
#pragma once

#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <cairo.h>
#include <functional>
#include <vector>

namespace sheet {

struct Piece {
    double height = 0; // with the space below it
    std::function<void(cairo_t* cr, double x, double y)> draw;
};

struct KeyBlock {
    std::vector<Piece> pieces;
    // The heading that opens the rest of a block too long for one page.
    std::function<Piece()> continued;
};

// The module's blocks, laid out width points wide; cr is the surface they will be drawn on.
// With the plan's joins, the entrance, the joins and each room's exits too.
std::vector<KeyBlock> key_blocks(cairo_t* cr, const Level& level, double width,
                                 const Plan* plan = nullptr);

// Hit points up to this many get a box each; more get a line to write on.
constexpr int MAX_HIT_POINT_BOXES = 60;

} // namespace sheet
