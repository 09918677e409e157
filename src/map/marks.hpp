// SPDX-License-Identifier: MIT
// The marks written into the art of the room tiles: secret doors, rolled while the map is built,
// and room numbers, written just before a room's row 4 is printed.
#pragma once

#include "program/state.hpp"

namespace map {

// Where the room number stands in a room tile's art: three positions of row 4.
constexpr int NUMBER_ROW = 4;
constexpr int NUMBER_FIELD = 4; // first of the three positions of the number
constexpr int NUMBER_WIDTH = 3;

// The door each room kind loses to a secret door: the two art positions (row, position) that
// receive the "S". Tile 38 has none.
struct SecretDoor {
    int tile;
    int row1, pos1;
    int row2, pos2;
};
constexpr SecretDoor SECRET_DOORS[] = {
    {8, 1, 4, 1, 5},  // top door
    {11, 1, 4, 1, 5}, // top passage entry
    {12, 4, 1, 5, 1}, // left door
    {13, 4, 8, 5, 8}, // right door
    {14, 8, 4, 8, 5}, // bottom door
};

// Rolls 1..20 and, on 19 or 20, turns the door of room kind i into a secret door "S" (tile 38
// has none). The mark belongs to the kind and stays for the rest of the run.
void secret();
// For row Z of a room tile, writes max_room into the number field of TILE's row 4 and advances
// max_room; any other tile or row is left alone.
void numroom(program::dos_int TILE, program::dos_int Z);

} // namespace map
