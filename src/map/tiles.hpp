// SPDX-License-Identifier: MIT
// The 38 tile kinds: their art, the writable art store every cell of a kind is printed from, and
// the tile art table T that binds each tile row to a row of the store.
#pragma once

#include <array>
#include <cstdint>

namespace map {

constexpr int TILE_COUNT = 38;
constexpr int ART_ROWS = 8;
constexpr int ART_WIDTH = 8;
constexpr int FILL_TILE = 17;
constexpr int WATER_TILE = 37;

// One art row: eight characters and a terminating zero, so that a row is sent as it stands.
using ArtRow = std::array<char, ART_WIDTH + 1>;

// The store holds eight rows for every kind but the fill tile, then the fill tile's one blank
// row, then the blank row Cleartile binds.
constexpr int ART_STORE_ROWS = (TILE_COUNT - 1) * ART_ROWS + 2;
constexpr int FILL_ROW = ART_STORE_ROWS - 2;
constexpr int BLANK_ROW = ART_STORE_ROWS - 1;
using ArtStore = std::array<ArtRow, ART_STORE_ROWS>;

// Tile numbers as bits (bit n for tile n), for sets of tiles.
using TileSet = std::uint64_t;
constexpr TileSet tile_bit(int tile) {
    return TileSet{1} << tile;
}

// The art every run starts with.
const ArtStore& initial_store();
// Index in the store of row (1..8) of tile (1..38).
int store_row(int tile, int row);
// True for the room tiles 8, 11, 12, 13, 14 and 38.
bool is_room_tile(long tile);

// Binds every row of T to the shared blank row; no art text changes.
void Cleartile();
// Binds every row of T to its tile's own row of the store; no art text changes, so marks
// written earlier in the run are printed.
void tileinit();

} // namespace map
