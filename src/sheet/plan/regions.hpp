// SPDX-License-Identifier: MIT
// The level's floor in regions: the cells a party walks between through passage mouths, doors
// and secret doors (which the players may find), never through a bar, water or rock. The
// builder's map leaves many of them apart; the joins connect them.
#pragma once

#include "sheet/read/level.hpp"

#include <vector>

namespace sheet {

struct Regions {
    int count = 0;
    std::vector<int> of_cell; // row by row from map row 1; -1 where the cell has no floor

    // Row 1..rows, column 1..MAP_COLS.
    int at(int row, int col) const {
        return of_cell[static_cast<std::size_t>((row - 1) * MAP_COLS + (col - 1))];
    }
};

// The regions numbered 0, 1, ... in reading order of their first cell (top row first, each
// row from the left).
Regions find_regions(const LevelMap& map);

} // namespace sheet
