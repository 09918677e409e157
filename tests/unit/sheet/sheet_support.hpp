// SPDX-License-Identifier: MIT
// What the sheet's unit tests build their levels from: the fixtures' module files, and small
// maps of chosen tiles written out as the builder prints them (art, room numbers, "S" marks),
// each followed by a short module.
#pragma once

#include "sheet/read/level.hpp"
#include "support/map_text.hpp"

#include <string>
#include <vector>

namespace sheet_test {

// A file of tests/fixtures/sheet.
std::string fixture(const std::string& name);

// A cell of a map to write out.
struct Put {
    int tile = 17;
    int room = 0;
    bool secret = false;
};

// rows x 18 cells; rows is 8, 16 or 24. Cells not put hold the fill tile.
struct Grid {
    int rows = 8;
    std::vector<Put> cells = std::vector<Put>(8 * 18);
    Put& at(int row, int col) { return cells[static_cast<std::size_t>((row - 1) * 18 + col - 1)]; }
};

// A grid of the given size, room numbers given to its room tiles later by number_rooms.
Grid grid_of(int rows);
// Numbers the room tiles 1, 2, ... in printing order (left strip, then right strip).
int number_rooms(Grid& grid);

// The map as the builder prints it: left strip, cut line, right strip, each line ended by eol.
std::string map_text(const Grid& grid, const std::string& eol = "\r\n");
// A disk form module of rooms rooms (each a name, a description and contents), LF line ends.
std::string module_text(int rooms);
// Text with each "\n" made CR LF.
std::string on_disk(const std::string& text);
using testing_support::count_of;

} // namespace sheet_test
