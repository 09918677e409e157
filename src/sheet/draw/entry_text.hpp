// SPDX-License-Identifier: MIT
// The words of a room's entry as the key sets them, for every form of the key (the PDF's and the
// web page's): a heap's lines joined, the contents counted, the monsters glossed.
#pragma once

#include "sheet/read/level.hpp"

#include <string>
#include <utility>
#include <vector>

namespace sheet {

// The lines that are not empty, with between between them.
std::string joined(const std::vector<std::string>& lines, const char* between);

// "a heap of rags, a heap of rags" as "a heap of rags (x2)", in the order first met.
std::string counted(const std::vector<std::string>& items);

// A monster's name and what the tables' glosses say of it.
using Gloss = std::pair<std::string, std::string>;
// The glosses of the room's monsters, each monster once, in the order first met; a monster
// without a gloss gets none.
std::vector<Gloss> room_glosses(const Level& level, const Room& room);
// The same of the level's roaming monsters.
std::vector<Gloss> roaming_glosses(const Level& level);

} // namespace sheet
