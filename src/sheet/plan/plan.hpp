// SPDX-License-Identifier: MIT
// The level's map as geometry in map squares (x 0..144 from the left, y 0..8 x rows from the
// top): floors, walls, doors, bars, water and the rooms' numbers. Each tile's shape is placed in
// its cell; where two cells meet, a mouth or door that the neighbour does not open onto is
// walled up, and a door shared by two cells is kept once; a door on the map's edge leads off
// the map. Every picture and the tabletop map are made from this one plan, with the joins
// planned into it as the copy asks.
#pragma once

#include "sheet/plan/geometry.hpp"
#include "sheet/plan/guide.hpp"
#include "sheet/plan/join_shape.hpp"
#include "sheet/plan/joins.hpp"
#include "sheet/read/level.hpp"

#include <optional>
#include <vector>

namespace sheet {

struct Door {
    Segment span;
    bool secret = false;
    // A plain door facing a secret door: drawn as both, the secret door's mark on its side.
    bool two_faced = false;
    Point secret_side{}; // with two_faced: a point one square off the door on the secret side
};

struct RoomMark {
    int number = 0;
    Point at; // centre of its number
    bool stairs = false;
};

// The joins drawn apart from the map's own passages, as suggestions.
struct Sketch {
    std::vector<Polyline> floors; // closed outlines, filled even-odd
    std::vector<Polyline> walls;
    std::vector<Segment> doorways;
    bool empty() const { return floors.empty() && doorways.empty(); }
};

struct Plan {
    int rows = 0;      // map rows
    double width = 0;  // squares
    double height = 0; // squares
    bool players = false;
    std::vector<Polyline> floors; // closed outlines
    std::vector<Polyline> walls;  // ink lines; a closed one repeats its first point
    std::vector<Door> doors;      // in the players' copy, secret doors are walls instead
    std::vector<Segment> bars;
    std::vector<Polyline> water;       // closed outlines
    std::vector<RoomMark> rooms;       // in the players' copy only with --numbers, and no stairs
    std::vector<UnknownBlock> unknown; // blocks no tile matches, drawn from their characters
    // Opened joins' floor where they take water: closed outlines, drawn as floor over it.
    std::vector<Polyline> causeways;

    JoinMode joins = JoinMode::none; // how the joins are planned into this plan
    Sketch suggested;                // with JoinMode::suggest, in the gamemaster's copy
    std::vector<JoinLabel> join_labels;
    std::optional<Entrance> entrance;
    Guide guide; // for the key, in the gamemaster's copy

    bool has_secret_doors() const;
    bool has_plain_doors() const;
    bool has_stairs() const;
};

// Which copy a plan is for.
struct Copy {
    bool players = false; // the players' copy: no secret door, stairs or suggested passage
    bool numbers = false; // the players' copy shows the rooms' numbers
    JoinMode joins = JoinMode::none;
};

// The plan of a level without joins; the players' copy shows no secret door, stairs or room
// number.
Plan make_plan(const Level& level, bool players);
// The plan of a level with the joins planned for it (plan_joins of its map).
Plan make_plan(const Level& level, const Copy& copy, const JoinPlan& joins);

} // namespace sheet
