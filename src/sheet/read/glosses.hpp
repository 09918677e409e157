// SPDX-License-Identifier: MIT
// The glosses of a monster table: after the line that ends the table (the first that starts
// with "@"), which the builder never reads, one line a monster, "Name: what it is, how it fights,
// what it wants". Only such lines are glosses; other remarks there hold no ": ".
#pragma once

#include "sheet/read/level.hpp"

#include <map>
#include <string>
#include <string_view>

namespace sheet {

using Glosses = std::map<std::string, std::string>;

// Adds the glosses of a monster table's bytes to glosses; a name glossed already keeps its
// first gloss.
void read_glosses(std::string_view table, Glosses& glosses);

// Gives the level the glosses of the monsters it meets (in its rooms and roaming table).
void attach_glosses(Level& level, const Glosses& glosses);

} // namespace sheet
