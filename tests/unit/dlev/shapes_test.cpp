// SPDX-License-Identifier: MIT
// Each tile kind's shape against its art, the sides its catalogue lists, and the neighbours its
// compatibility lists allow.
#include "dlev/layout.hpp"
#include "dlev/shapes.hpp"
#include "map/compat.hpp"
#include "support/sight.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

using dlev::EdgeKind;
using dlev::Point;
using dlev::Segment;
using dlev::Side;
using dlev::tile_shape;

// Searched one character at a time, as a set. Outside the water tile, a character that is neither
// here nor "D", "=" or a space fails the ink test.
const std::string WALL_INK = "_|/\\-";
// Also a set of characters: any of its letters may stand anywhere in the water tile.
const std::string WATER_INK = "^WATER";

// Rows and positions count from 1, as in the art; only the index into the row's text is shifted to
// 0.
char art(int tile, int row, int pos) {
    return dlev::art(tile, row)[static_cast<std::size_t>(pos - 1)];
}

// Where a character puts its ink: "_" along the foot of its square, the rest in the middle.
Point anchor(char ch, int row, int pos) {
    // Shapes use a tile 8 units wide and high with y growing downwards, so the character at row 3,
    // position 4 fills x 3 to 4 and y 2 to 3. A "|" there anchors at (3.5, 2.5), a "_" at (3.5,
    // 3).
    return {pos - 0.5, ch == '_' ? row : row - 0.5};
}

double distance(Point p, Segment s) {
    return sight::distance({p.x, p.y}, {{s.a.x, s.a.y}, {s.b.x, s.b.y}});
}

double nearest(Point p, const std::vector<Segment>& segments) {
    // An empty list leaves this huge value, so ink that needs a wall, door or bar the shape lacks
    // fails its tolerance check instead of passing unseen.
    double best = 1e9;
    for (const Segment& s : segments)
        best = std::min(best, distance(p, s));
    return best;
}

// Each vertex of the floor ring names the kind of the edge that leaves it for the next vertex; the
// modulo joins the last vertex to the first. The segments keep the ring's direction but not their
// kind.
std::vector<Segment> edges_of(int tile, std::initializer_list<EdgeKind> kinds) {
    std::vector<Segment> out;
    const auto ring = tile_shape(tile).floor;
    for (std::size_t k = 0; k < ring.size(); ++k)
        for (EdgeKind kind : kinds)
            if (ring[k].next == kind) out.push_back({ring[k].at, ring[(k + 1) % ring.size()].at});
    return out;
}

// Inner doors stand across the floor and are no part of its outline, so they are added to the
// ring's doors. An entry counts as a door here.
std::vector<Segment> doors_of(int tile) {
    std::vector<Segment> doors = edges_of(tile, {EdgeKind::door, EdgeKind::entry});
    for (const Segment& s : tile_shape(tile).inner_doors)
        doors.push_back(s);
    return doors;
}

const char* name_of(Side side) {
    switch (side) {
    case Side::top:
        return "top";
    case Side::bottom:
        return "bottom";
    case Side::left:
        return "left";
    case Side::right:
        return "right";
    case Side::none:
        break;
    }
    return "none";
}

// The mouths and doors on one side, as spans along that side.
std::set<std::pair<double, double>> openings(int tile, Side side) {
    // A set, so that two tiles' openings compare equal whatever order their rings list them in.
    std::set<std::pair<double, double>> spans;
    for (const Segment& s : edges_of(tile, {EdgeKind::open, EdgeKind::door, EdgeKind::entry})) {
        if (dlev::side_of(s.a, s.b) != side) continue;
        bool across = side == Side::top || side == Side::bottom;
        double from = across ? s.a.x : s.a.y;
        double to = across ? s.b.x : s.b.y;
        // Facing sides may be walked in opposite directions: an edge from 5 to 3 and one from 3 to
        // 5 both give the span (3, 5).
        spans.insert({std::min(from, to), std::max(from, to)});
    }
    return spans;
}

// Goes from art to shape: each inked character must lie close to an edge of the kind it stands
// for. The next test goes the other way, and only the two together tie the shape to the art.
TEST(dlev_shapes, EveryInkOfTheArtIsDrawnByItsShape) {
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        const std::vector<Segment> walls = edges_of(tile, {EdgeKind::wall});
        const std::vector<Segment> openings = edges_of(tile, {EdgeKind::open, EdgeKind::entry});
        const std::vector<Segment> doors = doors_of(tile);
        const std::vector<Segment> bars = edges_of(tile, {EdgeKind::bar});
        std::vector<sight::P> water;
        for (Point p : tile_shape(tile).water)
            water.push_back({p.x, p.y});
        for (int row = 1; row <= 8; ++row) {
            for (int pos = 1; pos <= 8; ++pos) {
                const char ch = art(tile, row, pos);
                const Point at = anchor(ch, row, pos);
                SCOPED_TRACE(std::string("'") + ch + "' at row " + std::to_string(row) +
                             ", position " + std::to_string(pos));
                // The water tile has no floor outline to measure against, so its ink need only lie
                // inside the water polygon.
                if (tile == dlev::WATER_TILE) {
                    if (ch != ' ') {
                        EXPECT_NE(WATER_INK.find(ch), std::string::npos);
                        EXPECT_TRUE(sight::inside({at.x, at.y}, water));
                    }
                } else if (WALL_INK.find(ch) != std::string::npos) {
                    // The tolerance covers ink drawn mid-square for a wall on the square's border:
                    // "|" at row 3, position 1 anchors at (0.5, 2.5), half a unit from a wall
                    // along x = 0. Wall characters may also mark a passage or an entry, but not a
                    // plain door.
                    EXPECT_LE(std::min(nearest(at, walls), nearest(at, openings)), 0.75);
                } else if (ch == 'D') {
                    EXPECT_LE(nearest(at, doors), 0.75);
                } else if (ch == '=') {
                    EXPECT_LE(nearest(at, bars), 0.75);
                } else {
                    // Any other character fails, so a new kind of ink needs a branch of its own
                    // above.
                    EXPECT_EQ(ch, ' ');
                }
            }
        }
    }
}

TEST(dlev_shapes, NoWallStandsWhereTheArtHasNoInk) {
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        std::vector<Point> inked;
        for (int row = 1; row <= 8; ++row)
            for (int pos = 1; pos <= 8; ++pos)
                if (char ch = art(tile, row, pos); ch != ' ') inked.push_back(anchor(ch, row, pos));
        // Passages, doors and entries are left out; only walls and bars must have ink along them.
        for (const Segment& s : edges_of(tile, {EdgeKind::wall, EdgeKind::bar})) {
            const double length = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
            // Walks the edge in quarter units, so a gap in the ink along a long wall shows as well
            // as one at its ends.
            for (double t = 0; t <= length; t += 0.25) {
                Point p{s.a.x + (s.b.x - s.a.x) * t / length, s.a.y + (s.b.y - s.a.y) * t / length};
                double best = 1e9;
                for (Point ink : inked)
                    best = std::min(best, std::hypot(p.x - ink.x, p.y - ink.y));
                // Looser than the ink test because an edge may end at a corner of a square: (0, 0)
                // is about 0.71 from the middle of the first character.
                EXPECT_LE(best, 1.0) << "wall at (" << p.x << ", " << p.y << ")";
            }
        }
        // Fill and water are the only kinds without a floor, and each must have none.
        EXPECT_EQ(tile_shape(tile).floor.empty(),
                  tile == dlev::FILL_TILE || tile == dlev::WATER_TILE);
    }
}

TEST(dlev_shapes, FloorOutlinesAreSimpleAndOpenOnlyInTheMiddleOfASide) {
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        const auto ring = tile_shape(tile).floor;
        if (!ring.empty()) {
            SCOPED_TRACE("tile " + std::to_string(tile));
            const std::size_t n = ring.size();
            double area = 0;
            for (std::size_t k = 0; k < n; ++k) {
                Point a = ring[k].at;
                Point b = ring[(k + 1) % n].at;
                EXPECT_TRUE(a.x >= 0 && a.x <= 8 && a.y >= 0 && a.y <= 8);
                // Shoelace sum: over the whole ring it comes to twice the signed area, the sign
                // depending on the ring's direction.
                area += a.x * b.y - b.x * a.y;
                // Starts two edges on, since neighbouring edges share a vertex and would count as
                // meeting.
                for (std::size_t l = k + 2; l < n; ++l) {
                    // The first and last edges are neighbours too, through vertex 0.
                    if (k == 0 && l == n - 1) continue;
                    Point c = ring[l].at;
                    Point d = ring[(l + 1) % n].at;
                    EXPECT_FALSE(sight::meet({{a.x, a.y}, {b.x, b.y}}, {{c.x, c.y}, {d.x, d.y}}))
                        << "edges " << k << " and " << l << " cross";
                }
                const EdgeKind kind = ring[k].next;
                // Walls and bars may run anywhere in the tile; the checks below are for passages,
                // doors and entries, which must lie on its border.
                if (kind == EdgeKind::wall || kind == EdgeKind::bar) continue;
                Side side = dlev::side_of(a, b);
                EXPECT_NE(side, Side::none) << "an opening inside the tile, edge " << k;
                bool across = side == Side::top || side == Side::bottom;
                // std::minmax returns references into a and b; the spelled-out pair type copies
                // the values.
                std::pair<double, double> span =
                    across ? std::minmax(a.x, b.x) : std::minmax(a.y, b.y);
                EXPECT_EQ(span, std::make_pair(dlev::OPENING_FROM, dlev::OPENING_TO));
            }
            // The sum is twice the area, so the floor must cover more than 2 square units; a ring
            // folded flat would give 0.
            EXPECT_GT(std::abs(area), 4.0);
        }
    }
}

TEST(dlev_shapes, DoorsAndEntriesAreTheCataloguesOwn) {
    // The catalogue's doors: tile 8 on every side, 12 left, 13 right, 14 bottom; every other
    // open side is a passage, tile 11's top its entry.
    const std::map<std::pair<int, Side>, EdgeKind> doors = {
        {{8, Side::top}, EdgeKind::door},    {{8, Side::bottom}, EdgeKind::door},
        {{8, Side::left}, EdgeKind::door},   {{8, Side::right}, EdgeKind::door},
        {{11, Side::top}, EdgeKind::entry},  {{12, Side::left}, EdgeKind::door},
        {{13, Side::right}, EdgeKind::door}, {{14, Side::bottom}, EdgeKind::door}};
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        // A side without openings yields no edges and is passed over, so closed sides need no
        // entry in the table.
        for (Side side : {Side::top, Side::bottom, Side::left, Side::right}) {
            SCOPED_TRACE("tile " + std::to_string(tile) + ", " + name_of(side));
            auto door = doors.find({tile, side});
            EdgeKind expected = door == doors.end() ? EdgeKind::open : door->second;
            for (const Segment& s :
                 edges_of(tile, {EdgeKind::open, EdgeKind::door, EdgeKind::entry}))
                if (dlev::side_of(s.a, s.b) == side) {
                    // edges_of drops the kind, so it is looked up again by both end points. Exact
                    // comparison works because the points were copied from the same ring.
                    auto kind = [&] {
                        const auto ring = tile_shape(tile).floor;
                        for (std::size_t k = 0; k < ring.size(); ++k)
                            if (ring[k].at == s.a && ring[(k + 1) % ring.size()].at == s.b)
                                return ring[k].next;
                        // No expected kind is a wall, so an edge that is not found fails the
                        // comparison.
                        return EdgeKind::wall;
                    }();
                    EXPECT_EQ(kind, expected);
                }
        }
    }
}

// What one tile opens on its bottom (right) side, the tile below (to its right) opens on its
// top (left) side, for every pair the lists let meet; water opens on no side and is left out.
TEST(dlev_shapes, NeighboursTheListsAllowMeetOpeningToOpening) {
    int pairs = 0;
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        for (program::dos_int above : map::top_list(tile)) {
            // List values that are not tile numbers are skipped before they can reach tile_shape.
            if (above < 1 || above > dlev::TILE_COUNT || above == dlev::WATER_TILE ||
                tile == dlev::WATER_TILE)
                continue;
            SCOPED_TRACE(std::to_string(above) + " above " + std::to_string(tile));
            // Only the spans are compared, not the kinds: a door may face a passage if both take
            // the same stretch of the border.
            EXPECT_EQ(openings(above, Side::bottom), openings(tile, Side::top));
            ++pairs;
        }
        for (program::dos_int left : map::left_list(tile)) {
            if (left < 1 || left > dlev::TILE_COUNT || left == dlev::WATER_TILE ||
                tile == dlev::WATER_TILE)
                continue;
            SCOPED_TRACE(std::to_string(left) + " left of " + std::to_string(tile));
            EXPECT_EQ(openings(left, Side::right), openings(tile, Side::left));
            ++pairs;
        }
    }
    // Guards against lists that come back empty or nearly so, which would let the loops pass with
    // little compared.
    EXPECT_GT(pairs, 500);
}

TEST(dlev_shapes, SecretDoorsAreTheDoorsTheMarksReplace) {
    struct Mark {
        int tile;
        Side side;
        int row1, pos1, row2, pos2;
    };
    // Rows and positions count from 1, as in the art. Tile 13's mark at row 4, position 8 anchors
    // at (7.5, 3.5), half a unit from the right border at x = 8.
    const Mark marks[] = {{8, Side::top, 1, 4, 1, 5},
                          {11, Side::top, 1, 4, 1, 5},
                          {12, Side::left, 4, 1, 5, 1},
                          {13, Side::right, 4, 8, 5, 8},
                          {14, Side::bottom, 8, 4, 8, 5}};
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        const Mark* mark = nullptr;
        for (const Mark& m : marks)
            if (m.tile == tile) mark = &m;
        // Tiles outside the table must name no secret side, so a new secret door needs a row
        // above.
        if (mark == nullptr) {
            EXPECT_EQ(tile_shape(tile).secret_side, Side::none);
            continue;
        }
        EXPECT_EQ(tile_shape(tile).secret_side, mark->side);
        std::vector<Segment> doors;
        for (const Segment& s : doors_of(tile))
            if (dlev::side_of(s.a, s.b) == mark->side) doors.push_back(s);
        // Tile 8 has doors on all four sides; the filter must leave just the one on the secret
        // side, or the distances below could be measured to the wrong door.
        ASSERT_EQ(doors.size(), 1u);
        EXPECT_LE(nearest(anchor('S', mark->row1, mark->pos1), doors), 0.75);
        EXPECT_LE(nearest(anchor('S', mark->row2, mark->pos2), doors), 0.75);
    }
}

TEST(dlev_shapes, RoomNumbersStandOnTheirFloorAndInnerDoorsCrossTheirPassage) {
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        const dlev::TileShape& shape = tile_shape(tile);
        if (shape.floor.empty()) continue;
        std::vector<sight::P> outline;
        for (const dlev::Vertex& v : shape.floor)
            outline.push_back({v.at.x, v.at.y});
        if (dlev::is_room_tile(tile)) {
            EXPECT_TRUE(sight::inside({shape.label.x, shape.label.y}, outline));
        }
        const std::vector<Segment> walls = edges_of(tile, {EdgeKind::wall});
        for (const Segment& door : shape.inner_doors) {
            // Both ends must touch a wall, leaving no gap beside the door; the tiny tolerance is
            // for rounding only.
            EXPECT_LT(nearest(door.a, walls), 1e-9);
            EXPECT_LT(nearest(door.b, walls), 1e-9);
            // Ends on walls could also belong to a line outside the floor; the middle point rules
            // that out.
            Point middle{(door.a.x + door.b.x) / 2, (door.a.y + door.b.y) / 2};
            EXPECT_TRUE(sight::inside({middle.x, middle.y}, outline));
        }
    }
    // The loop has nothing to check in a tile without inner doors, so these two are required to
    // have some.
    EXPECT_FALSE(tile_shape(15).inner_doors.empty());
    EXPECT_FALSE(tile_shape(16).inner_doors.empty());
}

} // namespace
