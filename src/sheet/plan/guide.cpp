// SPDX-License-Identifier: MIT
#include "sheet/plan/guide.hpp"

#include "sheet/plan/openings.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sheet {
namespace {

using dlev::Side;
using dlev::TILE_SQUARES;

// SIDES and WAY_OF are read with the same index, so their orders must match. That order, north
// first and clockwise, is also the order of a room's exits.
constexpr Side SIDES[] = {Side::top, Side::right, Side::bottom, Side::left};
constexpr Way WAY_OF[] = {Way::north, Way::east, Way::south, Way::west};

// Chambers: a passage widened, at its end or where passages meet.
constexpr dlev::TileSet CHAMBER_TILES =
    dlev::tile_bit(28) | dlev::tile_bit(29) | dlev::tile_bit(30) | dlev::tile_bit(31) |
    dlev::tile_bit(32) | dlev::tile_bit(35) | dlev::tile_bit(36);

// Both cells must open onto their shared side for there to be an exit. An unjoined side, closed
// here or beyond, gives nullopt.
std::optional<Exit> exit_at(const LevelMap& map, int r, int c, std::size_t s) {
    const Side side = SIDES[s];
    const Way way = WAY_OF[s];
    const Opening mine = opening_at(map.at(r, c), side);
    if (mine == Opening::closed) return std::nullopt;
    const int nr = r + dy_of(way);
    const int nc = c + dx_of(way);
    if (nr < 1 || nr > map.rows || nc < 1 || nc > MAP_COLS) {
        // At the map's edge a plain opening leads nowhere and is no exit, but a door is still
        // told, marked as off the map.
        if (mine == Opening::open) return std::nullopt;
        return Exit{way, mine == Opening::secret ? ExitKind::secret_door : ExitKind::door, true};
    }
    const Opening theirs = opening_at(map.at(nr, nc), across(side));
    if (theirs == Opening::closed) return std::nullopt;
    ExitKind kind = ExitKind::passage;
    // The room's own side decides first. A secret door here is secret whatever lies beyond; a
    // secret door beyond shows as a plain door if this side has one, and is otherwise simply
    // secret. A door on either side alone makes the exit a door.
    if (mine == Opening::secret)
        kind = ExitKind::secret_door;
    else if (theirs == Opening::secret)
        kind = mine == Opening::door ? ExitKind::door_secret_beyond : ExitKind::secret_door;
    else if (mine == Opening::door || theirs == Opening::door)
        kind = ExitKind::door;
    return Exit{way, kind};
}

// The cell of the floor behind a join's doorway.
std::pair<int, int> cell_behind(const JoinEnd& end) {
    const int s = static_cast<int>(TILE_SQUARES);
    // Squares count from 0 and cells from 1, hence the + 1. The row comes first in the pair.
    return {end.floor.y / s + 1, end.floor.x / s + 1};
}

Compass compass(double dx, double dy) {
    // The map's top is north; y grows southwards.
    const double turns = std::atan2(dx, -dy) / (2 * std::numbers::pi);
    // The angle runs clockwise from north, from minus a half to a half turn. Adding 8 keeps the
    // number positive for the remainder: due east is 0.25 turns, 2 + 8 = 10, sector 2; due west is
    // -0.25, -2 + 8 = 6. Compass must keep its clockwise order for the cast.
    const int sector = static_cast<int>(std::lround(turns * 8 + 8)) % 8;
    return static_cast<Compass>(sector);
}

// The cell decides whether the place is a room or a chamber; the point at serves only to measure
// how near the rooms are and in which direction they lie.
Place place_of(const LevelMap& map, int row, int col, dlev::Point at) {
    Place place;
    place.row = row;
    place.col = col;
    const Cell& cell = map.at(row, col);
    if (cell.room != 0) {
        place.room = cell.room;
        return place;
    }
    place.chamber = (CHAMBER_TILES & dlev::tile_bit(cell.tile)) != 0;
    double best = 0;
    for (int r = 1; r <= map.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const int room = map.at(r, c).room;
            if (room == 0) continue;
            const double cx = (c - 0.5) * TILE_SQUARES;
            const double cy = (r - 0.5) * TILE_SQUARES;
            const double d = std::hypot(at.x - cx, at.y - cy);
            // While near is 0 no room has been found, so the first one is taken whatever best
            // holds. Of two rooms equally far, the lower number wins, so the scan's order does not
            // matter.
            if (place.near != 0 && (d > best || (d == best && room > place.near))) continue;
            best = d;
            place.near = room;
            place.toward = compass(at.x - cx, at.y - cy);
        }
    }
    return place;
}

Place end_place(const LevelMap& map, const JoinEnd& end) {
    const auto [row, col] = cell_behind(end);
    const dlev::Point at{(end.doorway.a.x + end.doorway.b.x) / 2,
                         (end.doorway.a.y + end.doorway.b.y) / 2};
    return place_of(map, row, col, at);
}

} // namespace

bool RoomExits::only_joins() const {
    // all_of is true for an empty list, so a room without exits has to be ruled out first.
    return !exits.empty() && std::all_of(exits.begin(), exits.end(),
                                         [](const Exit& e) { return e.kind == ExitKind::join; });
}

const RoomExits* Guide::exits_of(int room) const {
    // The pointer leads into rooms and holds only until that vector changes.
    for (const RoomExits& r : rooms)
        if (r.room == room) return &r;
    return nullptr;
}

Guide make_guide(const Level& level, const JoinPlan& plan) {
    Guide guide;
    const LevelMap& map = level.map;
    guide.regions = plan.regions.count;
    if (plan.entrance) {
        const dlev::Point at = plan.entrance->at;
        // Just inside the passage's end.
        const double x = at.x - dx_of(plan.entrance->facing) * 0.5;
        // The end lies on the border between two squares, so half a step back against its facing
        // picks the one inside: an end at x = 8 facing east gives 7.5, square 7. The distance to
        // rooms is still measured from the end itself.
        const double y = at.y - dy_of(plan.entrance->facing) * 0.5;
        const int s = static_cast<int>(TILE_SQUARES);
        guide.entrance =
            place_of(map, static_cast<int>(y) / s + 1, static_cast<int>(x) / s + 1, at);
        guide.entrance_end = plan.entrance->kind;
    }
    for (const Join& join : plan.joins) {
        const std::array<JoinEnd, 2> ends = join.ends();
        guide.joins.push_back({join.number, end_place(map, ends[0]), end_place(map, ends[1]),
                               join.length(), join.width == 1, join.wades, join.doorway_only()});
    }
    guide.unjoined = static_cast<int>(plan.unjoined.size());
    for (const Room& room : level.rooms)
        if (room.stairs) guide.stairs.push_back(room.number);

    // Each cell with a room number gives one entry, even when it has no exits.
    for (int r = 1; r <= map.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            if (map.at(r, c).room == 0) continue;
            RoomExits exits;
            exits.room = map.at(r, c).room;
            for (std::size_t s = 0; s < 4; ++s) {
                if (std::optional<Exit> e = exit_at(map, r, c, s)) exits.exits.push_back(*e);
                // Joins are looked up side by side with the tile's own exits, which keeps the list
                // in side order. An end belongs here when it faces this side and the floor behind
                // it is in this cell.
                for (const Join& join : plan.joins)
                    for (const JoinEnd& end : join.ends())
                        if (end.facing == WAY_OF[s] && cell_behind(end) == std::pair{r, c})
                            exits.exits.push_back({end.facing, ExitKind::join, false, join.number,
                                                   join.doorway_only()});
            }
            guide.rooms.push_back(std::move(exits));
        }
    }
    // The scan went by map cell; readers get the rooms by number.
    std::sort(guide.rooms.begin(), guide.rooms.end(),
              [](const RoomExits& a, const RoomExits& b) { return a.room < b.room; });
    return guide;
}

} // namespace sheet
