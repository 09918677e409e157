// SPDX-License-Identifier: MIT
// The writable art store every cell of a kind is printed from, and the tile art table T that
// binds each tile row to a row of the store.
#pragma once

#include "dlev/tiles.hpp"

#include <array>

namespace map {

// The tile kinds as the DLEV format knows them, by the names the map code uses.
using dlev::ART_ROWS;
using dlev::ART_WIDTH;
using dlev::FILL_TILE;
using dlev::is_room_tile;
using dlev::tile_bit;
using dlev::TILE_COUNT;
using dlev::TileSet;
using dlev::WATER_TILE;

// One art row: eight characters and a terminating zero, so that a row is sent as it stands.
using ArtRow = std::array<char, ART_WIDTH + 1>;

// The store holds eight rows for every kind but the fill tile, then the fill tile's one blank
// row, then the blank row Cleartile binds.
constexpr int ART_STORE_ROWS = (TILE_COUNT - 1) * ART_ROWS + 2;
constexpr int FILL_ROW = ART_STORE_ROWS - 2;
constexpr int BLANK_ROW = ART_STORE_ROWS - 1;
using ArtStore = std::array<ArtRow, ART_STORE_ROWS>;

// The art every run starts with.
const ArtStore& initial_store();
// Index in the store of row (1..8) of tile (1..38).
int store_row(int tile, int row);

// Binds every row of T to the shared blank row; no art text changes.
void Cleartile();
// Binds every row of T to its tile's own row of the store; no art text changes, so marks
// written earlier in the run are printed.
void tileinit();

} // namespace map
