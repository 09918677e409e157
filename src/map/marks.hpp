// SPDX-License-Identifier: MIT
// The marks written into the art of the room tiles: secret doors, rolled while the map is built,
// and room numbers, written just before a room's row 4 is printed.
#pragma once

#include "program/state.hpp"

namespace map {

// Rolls 1..20 and, on 19 or 20, turns the door of room kind i into a secret door "S" (tile 38
// has none). The mark belongs to the kind and stays for the rest of the run.
void secret();
// For row Z of a room tile, writes max_room into the number field of TILE's row 4 and advances
// max_room; any other tile or row is left alone.
void numroom(program::dos_int TILE, program::dos_int Z);

} // namespace map
