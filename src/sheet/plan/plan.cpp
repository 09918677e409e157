// SPDX-License-Identifier: MIT
#include "sheet/plan/plan.hpp"

#include <algorithm>
#include <array>

namespace sheet {
namespace {

using dlev::EdgeKind;
using dlev::OPENING_FROM;
using dlev::OPENING_TO;
using dlev::Side;
using dlev::TILE_SQUARES;
using dlev::TileShape;
using dlev::Vertex;

// How a cell's side opens: not at all, as a passage's mouth, a door or a secret door.
enum class Opening { closed, open, door, secret };

// The openings of every cell, by side.
struct Openings {
    int rows = 0;
    std::vector<std::array<Opening, 5>> sides; // indexed by Side

    Opening at(int r, int c, Side side) const {
        if (r < 1 || r > rows || c < 1 || c > MAP_COLS) return Opening::closed;
        return sides[static_cast<std::size_t>((r - 1) * MAP_COLS + (c - 1))]
                    [static_cast<std::size_t>(side)];
    }
    Opening& set(int r, int c, Side side) {
        return sides[static_cast<std::size_t>((r - 1) * MAP_COLS + (c - 1))]
                    [static_cast<std::size_t>(side)];
    }
};

Point moved(Point p, Point by) {
    return {p.x + by.x, p.y + by.y};
}

Opening opening_of(EdgeKind edge, bool secret) {
    if (secret) return Opening::secret;
    return edge == EdgeKind::door ? Opening::door : Opening::open;
}

// A floor outline's walls: the runs of wall edges as lines, its bars, and its openings.
void place_ring(std::span<const Vertex> ring, Point origin, const Cell& cell,
                const TileShape& shape, Plan& plan, Openings& openings, int r, int c) {
    const std::size_t n = ring.size();
    Polyline outline;
    for (const Vertex& v : ring)
        outline.push_back(moved(v.at, origin));
    outline.push_back(outline.front());
    plan.floors.push_back(outline);

    // Begin after an edge that is not a wall, so that every run of walls is one line.
    std::size_t start = 0;
    while (start < n && ring[start].next == EdgeKind::wall)
        ++start;
    const bool all_walls = start == n;
    start = all_walls ? 0 : (start + 1) % n;
    Polyline run;
    for (std::size_t k = 0; k < n; ++k) {
        const Vertex& v = ring[(start + k) % n];
        const Point from = moved(v.at, origin);
        const Point to = moved(ring[(start + k + 1) % n].at, origin);
        if (v.next == EdgeKind::wall) {
            if (run.empty()) run.push_back(from);
            run.push_back(to);
            continue;
        }
        if (!run.empty()) plan.walls.push_back(std::move(run));
        run.clear();
        if (v.next == EdgeKind::bar) {
            plan.bars.push_back({from, to});
            continue;
        }
        Side side = dlev::side_of(v.at, ring[(start + k + 1) % n].at);
        bool secret = cell.secret && side == shape.secret_side;
        openings.set(r, c, side) = opening_of(v.next, secret);
    }
    if (!run.empty()) plan.walls.push_back(std::move(run));
}

// Where two cells meet (or a cell meets the map's edge): one door, a passage, or a wall across
// a mouth that leads nowhere.
void join(Opening a, Opening b, Segment span, Plan& plan) {
    if (a == Opening::closed && b == Opening::closed) return;
    if (a == Opening::closed || b == Opening::closed) {
        plan.walls.push_back({span.a, span.b});
        return;
    }
    // A door hidden on one side is kept from the players on both.
    if (a == Opening::secret || b == Opening::secret) {
        if (plan.players)
            plan.walls.push_back({span.a, span.b});
        else
            plan.doors.push_back({span, true});
    } else if (a == Opening::door || b == Opening::door) {
        plan.doors.push_back({span, false});
    }
}

} // namespace

bool Plan::has_secret_doors() const {
    return std::any_of(doors.begin(), doors.end(), [](const Door& d) { return d.secret; });
}

bool Plan::has_plain_doors() const {
    return std::any_of(doors.begin(), doors.end(), [](const Door& d) { return !d.secret; });
}

bool Plan::has_stairs() const {
    return std::any_of(rooms.begin(), rooms.end(), [](const RoomMark& m) { return m.stairs; });
}

Plan make_plan(const Level& level, bool players) {
    Plan plan;
    const LevelMap& grid = level.map;
    plan.rows = grid.rows;
    plan.width = MAP_COLS * TILE_SQUARES;
    plan.height = grid.rows * TILE_SQUARES;
    plan.players = players;
    plan.unknown = grid.unknown;
    Openings openings;
    openings.rows = grid.rows;
    openings.sides.assign(grid.cells.size(), {});
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const Cell& cell = grid.at(r, c);
            const TileShape& shape = dlev::tile_shape(cell.tile);
            const Point origin{(c - 1) * TILE_SQUARES, (r - 1) * TILE_SQUARES};
            if (!shape.floor.empty())
                place_ring(shape.floor, origin, cell, shape, plan, openings, r, c);
            for (const Segment& door : shape.inner_doors)
                plan.doors.push_back({{moved(door.a, origin), moved(door.b, origin)}, false});
            if (!shape.water.empty()) {
                Polyline water;
                for (Point p : shape.water)
                    water.push_back(moved(p, origin));
                water.push_back(water.front());
                plan.water.push_back(std::move(water));
            }
            if (cell.room != 0) {
                const Room* entry = level.room(cell.room);
                plan.rooms.push_back(
                    {cell.room, moved(shape.label, origin), entry != nullptr && entry->stairs});
            }
        }
    }
    // Each boundary once: every cell's bottom and right, and the map's top and left edges. A
    // side beyond the map opens on nothing.
    const Openings& sides = openings;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const double x = (c - 1) * TILE_SQUARES;
            const double y = (r - 1) * TILE_SQUARES;
            join(sides.at(r, c, Side::bottom), sides.at(r + 1, c, Side::top),
                 {{x + OPENING_FROM, y + TILE_SQUARES}, {x + OPENING_TO, y + TILE_SQUARES}}, plan);
            join(sides.at(r, c, Side::right), sides.at(r, c + 1, Side::left),
                 {{x + TILE_SQUARES, y + OPENING_FROM}, {x + TILE_SQUARES, y + OPENING_TO}}, plan);
            if (r == 1)
                join(sides.at(r, c, Side::top), Opening::closed,
                     {{x + OPENING_FROM, y}, {x + OPENING_TO, y}}, plan);
            if (c == 1)
                join(sides.at(r, c, Side::left), Opening::closed,
                     {{x, y + OPENING_FROM}, {x, y + OPENING_TO}}, plan);
        }
    }
    return plan;
}

} // namespace sheet
