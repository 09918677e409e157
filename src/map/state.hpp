// SPDX-License-Identifier: MIT
// The map's program-wide state: the grid being built and printed, the cell cursor the
// generator and the compatibility tests share, their scratch, the art store and its table.
#pragma once

#include "map/tiles.hpp"
#include "program/state.hpp"

#include <array>
#include <cstdint>

namespace map {

constexpr int MAP_ROWS = 64;
constexpr int MAP_COLS = 21;
constexpr int LIST_SLOTS = 21;

// One compatibility list: 21 slots, a tile number 1..38 or an empty slot (99, or 0).
using CompatList = std::array<program::dos_int, LIST_SLOTS>;

// The grid, by row (0..63) then column (0..20); every cell holds a tile number 1..38.
extern std::int32_t MAP[MAP_ROWS][MAP_COLS];
extern program::dos_int cy; // row of the cell being filled
extern program::dos_int cx; // column of the cell being filled
extern std::int32_t i;      // candidate tile of the current draw; once accepted, the tile placed
extern program::dos_int y;  // row counter of the grid reset; the row above, after restore_top
extern program::dos_int x;  // column counter of the grid reset; the column left, after restore_left
extern CompatList DATAdum;  // copy of the list tested last

// The art that is printed, shared by every cell of a kind. Only the room marks write into it;
// nothing restores it while the program runs.
extern ArtStore art_store;
// T[tile][row] (tile 1..38, row 1..8; index 0 unused): the store row printed as that row.
extern char* T[TILE_COUNT + 1][ART_ROWS + 1];
// T holds what tileinit binds, and has since it last did: only Cleartile, tileinit and reset
// write T.
extern bool tiles_bound;

// Restores the start-up values, the art store's initial art included (tests).
void reset();

} // namespace map
