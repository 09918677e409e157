// SPDX-License-Identifier: MIT
// The module text of a level: dialogue, header, roaming monsters and one entry per room.
#pragma once

namespace mod {

// Asks for the character level and writes the level's module after its map.
void interior();

} // namespace mod
