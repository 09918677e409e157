// SPDX-License-Identifier: MIT
// Where a map stands in a DLEV file: the left strip (map columns 1 to 9), the cut line, the
// right strip (10 to 18), each strip eight lines a map row; and the marks a room tile carries in
// its art, its number and its secret door.
#pragma once

#include "dlev/shapes.hpp"
#include "dlev/tiles.hpp"

#include <optional>
#include <string_view>

namespace dlev {

constexpr int MAP_COLS = 18;
constexpr int MAP_SIZES[] = {8, 16, 24}; // the map rows a level may have
constexpr int STRIP_TILES = 9;
constexpr int STRIP_WIDTH = STRIP_TILES * ART_WIDTH;
constexpr std::string_view CUT_LINE =
    "*****************************CUT HERE****************************";

// The first line (from 0) of the file that shows map row r (1..rows), column c (1..18), and the
// column (from 0) its eight characters begin at.
struct BlockPlace {
    int line;
    int column;
};
constexpr BlockPlace block_place(int rows, int r, int c) {
    const int first = c <= STRIP_TILES ? 0 : rows * ART_ROWS + 1;
    return {first + ART_ROWS * (r - 1), ART_WIDTH * ((c - 1) % STRIP_TILES)};
}

// Where a room tile's number stands: three positions of row 4.
constexpr int NUMBER_ROW = 4;
constexpr int NUMBER_FIELD = 4; // first of the three positions of the number
constexpr int NUMBER_WIDTH = 3;

// The two art positions (row, position, from 1) that the secret door mark "S" takes: the door
// of the kind's secret side, at the middle of that side.
struct SecretMark {
    int row1, pos1;
    int row2, pos2;
};
// The mark of tile 1..38, or none for a kind without a secret door.
std::optional<SecretMark> secret_mark(int tile);

} // namespace dlev
