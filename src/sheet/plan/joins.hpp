// SPDX-License-Identifier: MIT
// The joins: new passages cut through the rock that make the level's regions one dungeon,
// numbered from the entrance outwards, and the entrance itself. The builder's map stays as it
// is; the sheet draws the joins over it as suggestions, or as passages of the map.
#pragma once

#include "dlev/shapes.hpp"
#include "sheet/plan/terrain.hpp"

#include <array>
#include <optional>
#include <vector>

namespace sheet {

// How a sheet shows the joins (--joins): not at all, drawn apart as suggestions, or opened as
// floor with walls, as if the map had been drawn so.
enum class JoinMode { none, suggest, open };

// Where a join meets a region: the doorway in its wall and the floor behind it.
struct JoinEnd {
    Lattice floor; // the square of floor behind the doorway (of two, the top or left one)
    Way facing;    // the way the doorway faces, out of that floor
    dlev::Segment doorway;
};

// A passage from a doorway of one region to a doorway of another: its middle line from corner
// to corner, two squares wide. A join of no length is a doorway through a wall two regions
// share. Where the rock leaves no room for that, a join is one square wide, its line told in
// squares (narrow.hpp); and where no join through the rock reaches a region, one wades through
// water.
struct Join {
    int number = 0; // J1, J2, ... from the entrance outwards
    int from = 0;   // the region on the entrance's side
    int to = 0;
    std::vector<Lattice> line; // from's doorway, each bend, to's doorway
    Way leaves = Way::north;   // the way from's doorway faces, out of its floor
    Way enters = Way::north;   // the way to's doorway faces, out of its floor
    int width = 2;             // squares
    bool wades = false;        // it takes water

    int length() const; // squares
    // A doorway through a wall and no passage: of no length, or narrow through one square.
    bool doorway_only() const;
    std::array<JoinEnd, 2> ends() const; // from's, then to's
};

// The squares a join takes, each once.
std::vector<Lattice> join_squares(const Join& join);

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
    std::vector<int> unjoined; // regions that no passage through the rock or water reaches
};

// The joins of a level: a spanning tree over its regions grown from the entrance's region, each
// join the shortest passage through the rock between two regions that runs straight or bends
// once, where there is one, else the shortest passage of any bends. A join is as wide as the
// map's passages wherever one reaches the region; else one square wide; and only where neither
// reaches it through the rock alone, the same through water. The same map gives the same joins.
JoinPlan plan_joins(const LevelMap& map);

} // namespace sheet
