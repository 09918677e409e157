// SPDX-License-Identifier: MIT
#include "sheet/plan/plan.hpp"

#include "sheet/plan/openings.hpp"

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

// The openings of every cell, by side.
struct Openings {
    // Bounds the rows that at answers for; it must match the cells sides was sized from.
    int rows = 0;
    std::vector<std::array<Opening, 5>> sides; // indexed by Side

    // Any cell off the map reads as closed, so a lookup past the edge needs no check by the
    // caller.
    Opening at(int r, int c, Side side) const {
        if (r < 1 || r > rows || c < 1 || c > MAP_COLS) return Opening::closed;
        return sides[static_cast<std::size_t>((r - 1) * MAP_COLS + (c - 1))]
                    [static_cast<std::size_t>(side)];
    }
    // Unlike at, this checks no bounds: r must lie in 1..rows and c in 1..MAP_COLS.
    Opening& set(int r, int c, Side side) {
        return sides[static_cast<std::size_t>((r - 1) * MAP_COLS + (c - 1))]
                    [static_cast<std::size_t>(side)];
    }
};

Point moved(Point p, Point by) {
    return {p.x + by.x, p.y + by.y};
}

// A floor outline's walls: the runs of wall edges as lines, and its bars.
void place_ring(std::span<const Vertex> ring, Point origin, Plan& plan) {
    // The ring must have at least one vertex, because the outline is closed by repeating its
    // front; base_plan skips tiles without floor for this reason.
    const std::size_t n = ring.size();
    Polyline outline;
    for (const Vertex& v : ring)
        outline.push_back(moved(v.at, origin));
    outline.push_back(outline.front());
    plan.floors.push_back(outline);

    // Begin after an edge that is not a wall, so that every run of walls is one line.
    std::size_t start = 0;
    // With edges wall, wall, door, wall, start stops at 2 and then becomes 3. The loop below takes
    // edges 3, 0, 1 as one run of four points, and the door at 2 ends it. Begun at edge 0, the
    // same walls would come out as two lines.
    while (start < n && ring[start].next == EdgeKind::wall)
        ++start;
    // A ring of walls alone has no edge to begin after, so it starts at 0 and gives one line whose
    // last point repeats its first.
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
        // A vector that has been moved from holds unspecified contents, so the clear that follows
        // is what lets the next run begin empty.
        if (!run.empty()) plan.walls.push_back(std::move(run));
        run.clear();
        if (v.next == EdgeKind::bar) plan.bars.push_back({from, to});
    }
    // Only a ring of walls alone still holds a run here; in any other, the last edge visited is
    // the one that is not a wall, and it has stored the run already.
    if (!run.empty()) plan.walls.push_back(std::move(run));
}

// Where two cells meet: one door, a passage, or a wall across a mouth that leads nowhere. b
// lies the way toward_b from the boundary.
void join(Opening a, Opening b, Segment span, Point toward_b, Plan& plan) {
    // With neither side opening, the outlines have drawn whatever stands here.
    if (a == Opening::closed && b == Opening::closed) return;
    if (a == Opening::closed || b == Opening::closed) {
        plan.walls.push_back({span.a, span.b});
        return;
    }
    // A door hidden on one side is kept from the players on both.
    if (a == Opening::secret || b == Opening::secret) {
        // In the players' copy the wall covers the whole span, so the map shows no gap where the
        // hidden door is.
        if (plan.players) {
            plan.walls.push_back({span.a, span.b});
            return;
        }
        Door door{span, true};
        // The face that is not secret, if there is one. When both are secret, plain is secret too
        // and the door stays one-faced, as it does against an open mouth.
        const Opening plain = a == Opening::secret ? b : a;
        if (plain == Opening::door && a != b) {
            // The point lies one square from the span's middle, on the secret face's side. With
            // the middle at (4, 8) and toward_b (0, 1), it is (4, 9) when b is the secret one and
            // (4, 7) when a is.
            const double sign = b == Opening::secret ? 1 : -1;
            door.two_faced = true;
            door.secret_side = {(span.a.x + span.b.x) / 2 + sign * toward_b.x,
                                (span.a.y + span.b.y) / 2 + sign * toward_b.y};
        }
        plan.doors.push_back(door);
    } else if (a == Opening::door || b == Opening::door) {
        // A door against a door or an open mouth is stored once; two open mouths meet without a
        // mark, which leaves the passage clear.
        plan.doors.push_back({span, false});
    }
}

// Where a cell meets the map's edge: a door leads off the map, a mouth is walled up.
void join_edge(Opening a, Segment span, Plan& plan) {
    // Of the branches below, the last takes an open mouth and also, in the players' copy, a secret
    // door.
    if (a == Opening::closed) return;
    if (a == Opening::door)
        plan.doors.push_back({span, false});
    else if (a == Opening::secret && !plan.players)
        plan.doors.push_back({span, true});
    else
        plan.walls.push_back({span.a, span.b});
}

} // namespace

bool Plan::has_secret_doors() const {
    return std::any_of(doors.begin(), doors.end(), [](const Door& d) { return d.secret; });
}

// A two-faced door counts here and in has_secret_doors, as it shows both marks.
bool Plan::has_plain_doors() const {
    return std::any_of(doors.begin(), doors.end(),
                       [](const Door& d) { return !d.secret || d.two_faced; });
}

// False for any players' plan, since base_plan clears the flag on each room mark there.
bool Plan::has_stairs() const {
    return std::any_of(rooms.begin(), rooms.end(), [](const RoomMark& m) { return m.stairs; });
}

namespace {

// Works in two passes: the first places each tile's shape and records its openings, the second
// settles the boundaries. They can't be merged as they stand, because a boundary needs the
// openings of the cell below or to the right, which the first pass has not reached yet.
Plan base_plan(const Level& level, bool players, bool numbers) {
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
            // Cells count from 1 and squares from 0: with 8 squares to a tile, row 2, column 3
            // starts at (16, 8).
            const Point origin{(c - 1) * TILE_SQUARES, (r - 1) * TILE_SQUARES};
            if (!shape.floor.empty()) place_ring(shape.floor, origin, plan);
            for (Side side : {Side::top, Side::bottom, Side::left, Side::right})
                openings.set(r, c, side) = opening_at(cell, side);
            // These doors stand within a tile, so no boundary yields them and they are added here,
            // as plain doors.
            for (const Segment& door : shape.inner_doors)
                plan.doors.push_back({{moved(door.a, origin), moved(door.b, origin)}, false});
            if (!shape.water.empty()) {
                Polyline water;
                for (Point p : shape.water)
                    water.push_back(moved(p, origin));
                water.push_back(water.front());
                plan.water.push_back(std::move(water));
            }
            // The players' copy numbers the rooms only when asked, and keeps the stairs to
            // itself.
            if (cell.room != 0 && (!players || numbers)) {
                // A room number may have no entry in the level; it is still marked, without
                // stairs.
                const Room* entry = level.room(cell.room);
                plan.rooms.push_back({cell.room, moved(shape.label, origin),
                                      !players && entry != nullptr && entry->stairs});
            }
        }
    }
    // Each boundary once: every cell's bottom and right, and the map's edges.
    const Openings& sides = openings;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const double x = (c - 1) * TILE_SQUARES;
            const double y = (r - 1) * TILE_SQUARES;
            const Segment bottom{{x + OPENING_FROM, y + TILE_SQUARES},
                                 {x + OPENING_TO, y + TILE_SQUARES}};
            const Segment right{{x + TILE_SQUARES, y + OPENING_FROM},
                                {x + TILE_SQUARES, y + OPENING_TO}};
            // The bottom row has no cell below to compare with, so its mouths go to join_edge; the
            // last column is treated likewise.
            if (r < grid.rows)
                join(sides.at(r, c, Side::bottom), sides.at(r + 1, c, Side::top), bottom, {0, 1},
                     plan);
            else
                join_edge(sides.at(r, c, Side::bottom), bottom, plan);
            if (c < MAP_COLS)
                join(sides.at(r, c, Side::right), sides.at(r, c + 1, Side::left), right, {1, 0},
                     plan);
            else
                join_edge(sides.at(r, c, Side::right), right, plan);
            // Only the first row and column handle their top and left, since elsewhere the cell
            // above or to the left has settled that boundary as its bottom or right.
            if (r == 1)
                join_edge(sides.at(r, c, Side::top), {{x + OPENING_FROM, y}, {x + OPENING_TO, y}},
                          plan);
            if (c == 1)
                join_edge(sides.at(r, c, Side::left), {{x, y + OPENING_FROM}, {x, y + OPENING_TO}},
                          plan);
        }
    }
    return plan;
}

} // namespace

Plan make_plan(const Level& level, bool players) {
    return base_plan(level, players, false);
}

Plan make_plan(const Level& level, const Copy& copy, const JoinPlan& joins) {
    Plan plan = base_plan(level, copy.players, copy.numbers);
    plan.joins = copy.joins;
    // Without joins the entrance, guide and labels stay empty, whatever joins holds.
    if (copy.joins == JoinMode::none) return plan;
    // Set ahead of the return below, so a players' copy with suggestions still carries the
    // entrance.
    plan.entrance = joins.entrance;
    // The players never see a suggestion; opened, a join is a passage like any other.
    if (copy.joins == JoinMode::suggest && copy.players) return plan;
    JoinShape shape = shape_joins(joins);
    if (copy.joins == JoinMode::suggest) {
        plan.suggested = {std::move(shape.floors), std::move(shape.walls), shape.doorways};
    } else {
        // The joins' floor is added to the map's own, while their walls wait until cut_walls has
        // run, so only the map's walls are passed to be cut at the doorways.
        plan.floors.insert(plan.floors.end(), shape.floors.begin(), shape.floors.end());
        plan.causeways = std::move(shape.over_water);
        plan.walls = cut_walls(plan.walls, shape.doorways);
        plan.walls.insert(plan.walls.end(), shape.walls.begin(), shape.walls.end());
    }
    // Labels and guide go with both suggested and opened joins, but never into the players' copy.
    if (!copy.players) {
        plan.join_labels = std::move(shape.labels);
        plan.guide = make_guide(level, joins);
    }
    return plan;
}

} // namespace sheet
