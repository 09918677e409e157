// SPDX-License-Identifier: MIT
// The joins as the pictures and the tabletop map take them: the outline of the squares they
// take, their walls where that floor meets rock, the map's edge or a slanting wall, the
// doorways where they meet a region's wall, and where each one's label stands.
#pragma once

#include "sheet/plan/geometry.hpp"
#include "sheet/plan/joins.hpp"

#include <vector>

namespace sheet {

struct JoinLabel {
    int number = 0;
    Point at; // the middle of its line
};

struct JoinShape {
    std::vector<Polyline> floors;     // closed outlines, to be filled even-odd
    std::vector<Polyline> over_water; // the same, of the squares of water they take
    std::vector<Polyline> walls;
    std::vector<Segment> doorways;
    std::vector<JoinLabel> labels;
};

JoinShape shape_joins(const JoinPlan& plan);

// The walls with the doorways cut out of them.
std::vector<Polyline> cut_walls(const std::vector<Polyline>& walls,
                                const std::vector<Segment>& doorways);

// The doorway a join opens through at a point, its floor behind it the other way from facing.
Segment doorway_at(Lattice at, Way facing);

} // namespace sheet
