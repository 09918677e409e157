// SPDX-License-Identifier: MIT
// Which tiles may stand above and to the left of which: the two lists of every tile kind and
// the two tests the generator puts each candidate through.
#pragma once

#include "map/state.hpp"

namespace map {

// The top list of tile (1..38): the tiles that may stand directly above it.
const CompatList& top_list(int tile);
// The left list of tile (1..38): the tiles that may stand directly to its left.
const CompatList& left_list(int tile);

// 1 when the tile above the cell (cy, cx) is named in the top list of l, else 0. Needs cy >= 1.
program::dos_int restore_top(program::dos_int l);
// 1 when the tile left of the cell (cy, cx) is named in the left list of l, else 0. Needs cx >= 1.
program::dos_int restore_left(program::dos_int l);

// The candidates whose top list names the tile above; whose left list names the tile on the
// left. A number outside 1..38 is admitted by none.
TileSet admitting_above(long above);
TileSet admitting_left(long left);

} // namespace map
