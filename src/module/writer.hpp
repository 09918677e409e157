// SPDX-License-Identifier: MIT
// The module text of a level: dialogue, header, roaming monsters and one entry per room.
#pragma once

#include "program/state.hpp"

namespace mod {

// Asks for the character level (or, without the dialogue, takes the one given) and writes the
// level's module after its map.
void interior();

// What a room holds besides its heading; every room but an empty one also gets a name and a
// description first.
enum class RoomKind { empty, monsters, treasure, stairs, trap, contents };

// The kind a room roll of 1..28 gives.
RoomKind room_kind(int roll);
// The monster level for a character level: a third of it, at least 1, with no upper limit.
program::dos_int monster_level(program::dos_int character_level);

} // namespace mod
