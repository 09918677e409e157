// SPDX-License-Identifier: MIT
// Not built yet: the map routines do nothing until the tile set and generator land.
#include "map/map.hpp"

namespace map {

void Cleartile() {}
void tileinit() {}
void create_map() {}
void print_map() {}

} // namespace map
