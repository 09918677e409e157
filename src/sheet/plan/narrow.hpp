// SPDX-License-Identifier: MIT
// Passages one square wide, for the regions that no join as wide as the map's own passages can
// reach: from a floor square of one region through its wall, along squares a join may take, to a
// floor square of another. Where the two floors share a wall or one square of rock parts them,
// such a passage is a doorway through that wall. A narrow route's line is told in squares: the
// floor square behind its first doorway, the square of each bend, the floor square behind its
// last doorway; its length is the squares between them.
#pragma once

#include "sheet/plan/routes.hpp"

#include <optional>
#include <vector>

namespace sheet {

// The best narrow route from region from to each region (index by region), where there is
// one: the shortest that runs straight or bends once, else the shortest with the fewest bends.
std::vector<std::optional<Route>> narrow_routes(const Terrain& terrain, int count, int from);

} // namespace sheet
