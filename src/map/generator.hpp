// SPDX-License-Identifier: MIT
// The map generator: fills the map area row by row from the top left with random tiles that fit
// the tile above and the tile to the left, within the bars at the edges of the map.
#pragma once

#include "dlev/layout.hpp"

#include "map/state.hpp"

#include <array>

namespace map {

constexpr int FIRST_ROW = 2; // row 1 stays blank: the upper neighbour of the first row filled
constexpr int FIRST_COL = 1;
constexpr int LAST_COL = dlev::MAP_COLS;

// The edge bars: tiles that may not stand in column 1, in row size and in column 18.
extern const std::array<program::dos_int, 18> DATAfirstcol;
extern const std::array<program::dos_int, 16> DATAlastrow;
extern const std::array<program::dos_int, 19> DATAlastcol;

// Builds the level's map: every cell set to the fill tile, then the map area filled. Afterwards
// room is 1 + the number of room tiles placed.
void create_map();
// The fill loop over the map area; called by create_map.
void checking();
// Accepts the candidate i: a room tile is counted in room and rolled for a secret door.
void isroom();

// Fills the cell (cy, cx); its upper and left neighbours must be in place.
void fill_cell();
// The tiles that pass both tests and the bars at (row, col) against the grid as it stands.
TileSet passing_tiles(int row, int col);
// The tiles that clear the bars at (row, col) and whose sides agree as drawn with the tiles
// above and to the left (water counts as closed): the choices when no tile passes.
TileSet agreeing_tiles(int row, int col);
// True when tile may not stand at (row, col) of a map of size rows.
bool barred(long tile, int row, int col);

} // namespace map
