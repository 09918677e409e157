// SPDX-License-Identifier: MIT
// The dungeon map of a level: built tile by tile, then printed as two strips with a cut line.
#pragma once

namespace map {

// Binds every row of the tile art table to the shared blank row.
void Cleartile();
// Binds every row of the tile art table to its tile's own row in the art store.
void tileinit();
// Builds the level's map; afterwards room is 1 + the number of room tiles.
void create_map();
// Prints the map to the chosen output, numbering its rooms.
void print_map();

} // namespace map
