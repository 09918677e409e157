// SPDX-License-Identifier: MIT
// Passages through the rock between regions, which the joins are chosen from: from a doorway of
// one region to a doorway of another, through free lattice points only, so that every square
// of the passage is rock.
#pragma once

#include "sheet/plan/terrain.hpp"

#include <optional>
#include <vector>

namespace sheet {

struct Route {
    int length = 0; // squares
    int bends = 0;
    std::vector<Lattice> line; // the first doorway, each bend, the last doorway
    Way leaves = Way::north;   // the way the first doorway faces
    Way enters = Way::north;   // the way the last doorway faces
    int width = 2;             // squares; a narrow route (1) is told in squares, see narrow.hpp
};

Route reversed(Route route);

// The shortest route that runs straight or bends once between every two regions (index
// a * count + b with a < b, from a to b), where there is one; the straight one first among
// routes as short.
std::vector<std::optional<Route>> straight_routes(const Terrain& terrain, int count);

// The length of the shortest route of any bends from region from to each region, or -1.
std::vector<int> rock_distances(const Terrain& terrain, int count, int from);

// The shortest route of any bends from one region to another, with the fewest bends among
// those.
std::optional<Route> shortest_route(const Terrain& terrain, int from, int to);

} // namespace sheet
