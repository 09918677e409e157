// SPDX-License-Identifier: MIT
// What the map tests share: a fixture that also resets the map's state and art, the sides of
// every tile as the art draws them, and a reader that turns a printed map back into tiles.
#pragma once

#include "map/state.hpp"
#include "support/sandbox.hpp"

#include <initializer_list>
#include <string>
#include <vector>

namespace map_support {

class MapTest : public testing_support::Sandbox {
  protected:
    void SetUp() override;
};

map::TileSet tiles(std::initializer_list<int> numbers);
bool has(map::TileSet set, long tile);
std::vector<int> members(map::TileSet set);
bool listed(const map::CompatList& list, long tile);

// The open sides of the tiles as their shapes tell them (the tile tests hold them against the
// art), and the room tiles.
extern const map::TileSet OPEN_TOP;
extern const map::TileSet OPEN_BOTTOM;
extern const map::TileSet OPEN_LEFT;
extern const map::TileSet OPEN_RIGHT;
extern const map::TileSet ROOM_TILES;

// Row (1..8) of tile (1..38) as T gives it now.
std::string shown_row(int tile, int row);
// Row of tile in the art every run starts with.
std::string initial_row(int tile, int row);

// A printed map read back: lines split at CR LF, strips cut into 8x8 cells, each cell matched to
// the one tile whose initial art it shows (room numbers and secret marks allowed for).
struct ReadMap {
    bool well_formed = false; // 16 x size + 1 lines, strips 72 wide, the cut line in place
    std::string fault;        // why it is not
    // tiles[row][col] for rows 1..size and columns 1..18 (index 0 unused); 0 where no tile fits.
    std::vector<std::vector<int>> tiles;
    // The number field of each room cell, trimmed ("" for other cells).
    std::vector<std::vector<std::string>> numbers;
};
ReadMap read_map(const std::string& bytes, int size);

// A grid to check: tile_at(row, col) for rows 1..size and columns 0..18.
using TileAt = int (*)(int row, int col);

// Checks a map of size rows: row 1 and column 0 hold the fill tile; every cell of rows 2..size,
// columns 1..18 holds a tile that both lists admit next to its upper and left neighbours and that
// no edge bar forbids, except for a mended cell: the last cell, where no tile passes, holding a
// tile whose sides agree as drawn and that clears the bars. Returns the faults ("" when none)
// and counts the mended cells.
std::string map_faults(TileAt tile_at, int size, int& mends);

// The tiles that pass both lists and the bars at (row, col) of a map of size rows, given the
// neighbours above and to the left; worked out from the lists and bars directly.
map::TileSet passing_by_lists(int above, int left, int row, int col, int size);
bool barred_at(int tile, int row, int col, int size);

// The first seed from 1 up whose first roll of 1..n is value.
std::uint32_t seed_rolling(long long n, long long value);

} // namespace map_support
