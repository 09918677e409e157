// SPDX-License-Identifier: MIT
// The map printout: the left strip (map columns 1 to 9), the cut line, the right strip (10 to
// 18), to the printer or appended to the level's module file. print_map is declared in map.hpp.
#pragma once

namespace map {

constexpr int STRIP_TILES = 9;
constexpr const char* CUT_LINE =
    "*****************************CUT HERE****************************";

} // namespace map
