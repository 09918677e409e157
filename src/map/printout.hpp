// SPDX-License-Identifier: MIT
// The map printout: the left strip (map columns 1 to 9), the cut line, the right strip (10 to
// 18), to the printer or appended to the level's module file.
#pragma once

namespace map {

// Prints the map to the chosen output, numbering its rooms in printing order.
void print_map();

} // namespace map
