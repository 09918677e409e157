// SPDX-License-Identifier: MIT
// What the key tells of the joins: where the entrance is, where each join runs from and to and
// how long it is, which rooms hold stairs, and every room's exits by the side they leave from
// (the map's top is north).
#pragma once

#include "sheet/plan/joins.hpp"
#include "sheet/read/level.hpp"

#include <optional>
#include <vector>

namespace sheet {

enum class Compass { north, north_east, east, south_east, south, south_west, west, north_west };

// A place on the map in words: a room, or a passage or chamber told by the room nearest it.
struct Place {
    int room = 0;                    // the room it is in, or 0
    bool chamber = false;            // not in a room: a chamber's floor, else a passage's
    int near = 0;                    // not in a room: the nearest room, 0 on a map without rooms
    Compass toward = Compass::north; // from the nearest room
    int row = 0;                     // the map cell
    int col = 0;
};

struct JoinEntry {
    int number = 0;
    Place from;
    Place to;
    int length = 0;       // squares
    bool narrow = false;  // one square wide: the rock leaves no room for more
    bool wades = false;   // across water
    bool doorway = false; // a doorway through the wall between them, no passage
};

enum class ExitKind {
    passage,
    door,
    secret_door,
    door_secret_beyond, // a plain door whose far side is a secret door
    join,
};

struct Exit {
    Way way = Way::north;
    ExitKind kind = ExitKind::passage;
    bool off_map = false; // a door on the map's edge
    int join = 0;         // with ExitKind::join
    bool doorway = false; // with ExitKind::join: a doorway through a shared wall, no passage
};

struct RoomExits {
    int room = 0;
    std::vector<Exit> exits; // by side, north first and clockwise
    bool only_joins() const;
};

struct Guide {
    int regions = 0; // 0: no joins were planned
    std::optional<Place> entrance;
    EndKind entrance_end = EndKind::wall;
    std::vector<JoinEntry> joins;
    int unjoined = 0;        // regions no join reaches, through the rock or the water
    std::vector<int> stairs; // the rooms that hold stairs
    std::vector<RoomExits> rooms;

    // The exits of room n, or nullptr.
    const RoomExits* exits_of(int room) const;
};

Guide make_guide(const Level& level, const JoinPlan& plan);

} // namespace sheet
