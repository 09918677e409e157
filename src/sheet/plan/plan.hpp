// SPDX-License-Identifier: MIT
// The level's map as geometry in map squares (x 0..144 from the left, y 0..8 x rows from the
// top): floors, walls, doors, bars, water and the rooms' numbers. Each tile's shape is placed in
// its cell; where two cells meet, a mouth or door that the neighbour does not open onto is
// walled up, and a door shared by two cells is kept once. Every picture and the tabletop map
// are made from this one plan.
#pragma once

#include "dlev/shapes.hpp"
#include "sheet/read/level.hpp"

#include <vector>

namespace sheet {

using dlev::Point;
using dlev::Segment;

struct Door {
    Segment span;
    bool secret = false;
};

struct RoomMark {
    int number = 0;
    Point at; // centre of its number
    bool stairs = false;
};

using Polyline = std::vector<Point>;

struct Plan {
    int rows = 0;      // map rows
    double width = 0;  // squares
    double height = 0; // squares
    bool players = false;
    std::vector<Polyline> floors; // closed outlines
    std::vector<Polyline> walls;  // ink lines; a closed one repeats its first point
    std::vector<Door> doors;      // in the players' copy, secret doors are walls instead
    std::vector<Segment> bars;
    std::vector<Polyline> water; // closed outlines
    std::vector<RoomMark> rooms;
    std::vector<UnknownBlock> unknown; // blocks no tile matches, drawn from their characters

    bool has_secret_doors() const;
    bool has_plain_doors() const;
    bool has_stairs() const;
};

// The plan of a level; the players' copy shows no secret door.
Plan make_plan(const Level& level, bool players);

} // namespace sheet
