// SPDX-License-Identifier: MIT
// The joins: new passages cut through the rock that make the level's regions one dungeon,
// numbered from the entrance outwards, and the entrance itself. The builder's map stays as it
// is; the sheet draws the joins over it as suggestions, or as passages of the map.
#pragma once

#include "dlev/shapes.hpp"
#include "sheet/plan/terrain.hpp"

#include <optional>
#include <vector>

namespace sheet {

// How a sheet shows the joins (--joins): not at all, drawn apart as suggestions, or opened as
// floor with walls, as if the map had been drawn so.
enum class JoinMode { none, suggest, open };

// A passage from a doorway of one region to a doorway of another: its middle line from corner
// to corner, two squares wide. A join of no length is a doorway through a wall two regions
// share.
struct Join {
    int number = 0; // J1, J2, ... from the entrance outwards
    int from = 0;   // the region on the entrance's side
    int to = 0;
    std::vector<Lattice> line; // from's doorway, each bend, to's doorway
    Way leaves = Way::north;   // the way from's doorway faces, out of its floor
    Way enters = Way::north;   // the way to's doorway faces, out of its floor

    int length() const; // squares
};

// What ends the passage the entrance is suggested at.
enum class EndKind { bar, dead_end, mouth, wall };

struct Entrance {
    int region = 0;
    dlev::Point at;          // the middle of the passage's end, in map squares
    Way facing = Way::north; // out of the passage
    EndKind kind = EndKind::wall;
    // The arrow that marks it: in the rock beyond the end pointing in, or where the rock
    // leaves no room for it, in the passage's straight end pointing on.
    dlev::Point tail;
    dlev::Point tip;
};

struct JoinPlan {
    Regions regions;
    Terrain terrain;
    std::optional<Entrance> entrance;
    std::vector<Join> joins;   // in their numbers' order
    std::vector<int> unjoined; // regions that no passage through the rock reaches
};

// The joins of a level: a spanning tree over its regions grown from the entrance's region, each
// join the shortest passage through the rock between two regions that runs straight or bends
// once, where there is one, else the shortest passage of any bends. The same map gives the same
// joins.
JoinPlan plan_joins(const LevelMap& map);

} // namespace sheet
