// SPDX-License-Identifier: MIT
#include "sheet/plan/terrain.hpp"

#include "dlev/shapes.hpp"

#include <algorithm>

namespace sheet {
namespace {

using dlev::TILE_SQUARES;
// Turns the level's map into squares of ground and works out where passages two squares wide can
// run. make_terrain first classes each square from its tile's outline and gives floor its region,
// then lays kept ground over unknown blocks and collects the bars. Only after that does it visit
// the lattice points, since free points and doorways are judged from the finished squares and
// bars. The queries then read these arrays, and treat whatever lies off the map as closed to
// passages.
constexpr int SQUARES = static_cast<int>(TILE_SQUARES);

// Even-odd test: each edge crossed to the right of p flips the answer. An empty ring has no edges,
// so nothing is inside it.
bool inside(dlev::Point p, std::span<const dlev::Vertex> ring) {
    bool in = false;
    for (std::size_t k = 0, l = ring.size() - 1; k < ring.size(); l = k++) {
        const dlev::Point a = ring[k].at;
        const dlev::Point b = ring[l].at;
        // The two height tests differ only for an edge that spans p.y, so a level edge is skipped
        // before the division by b.y - a.y could be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Each kind's squares: a tile's walls run along the squares' sides and corner to corner, so a
// square is floor, rock or cut in two along its diagonal; one point in each of its four
// quarters tells which.
struct TileGround {
    std::array<Ground, SQUARES * SQUARES> squares{};
};

TileGround ground_of(int tile) {
    TileGround out;
    const dlev::TileShape& shape = dlev::tile_shape(tile);
    for (int y = 0; y < SQUARES; ++y) {
        for (int x = 0; x < SQUARES; ++x) {
            Ground& g = out.squares[static_cast<std::size_t>(y * SQUARES + x)];
            // Asked ahead of the outline, so every square of this tile is water whatever floor its
            // shape has.
            if (tile == dlev::WATER_TILE) {
                g = Ground::water;
                continue;
            }
            if (shape.floor.empty()) {
                g = Ground::rock;
                continue;
            }
            // The probes keep clear of the sides and both diagonals. For floor below the diagonal
            // from the top left corner to the bottom right, the bottom and left probes are in and
            // the other two out, so the square counts as cut.
            const dlev::Point probes[] = {
                {x + 0.5, y + 0.15}, {x + 0.5, y + 0.85}, {x + 0.15, y + 0.5}, {x + 0.85, y + 0.5}};
            int in = 0;
            for (dlev::Point p : probes)
                in += inside(p, shape.floor) ? 1 : 0;
            g = in == 4 ? Ground::floor : in == 0 ? Ground::rock : Ground::cut;
        }
    }
    return out;
}

// The outlines are probed once, on the first call, and shared by every map after that. Tiles count
// from 1, so slot 0 keeps its default; tile must not exceed TILE_COUNT.
const TileGround& tile_ground(int tile) {
    static const std::array<TileGround, dlev::TILE_COUNT + 1> kinds = [] {
        std::array<TileGround, dlev::TILE_COUNT + 1> all{};
        for (int t = 1; t <= dlev::TILE_COUNT; ++t)
            all[static_cast<std::size_t>(t)] = ground_of(t);
        return all;
    }();
    return kinds[static_cast<std::size_t>(tile)];
}

// The bars' sides: a doorway is never cut through one.
BarSides bars_of(const LevelMap& map, int width, int height) {
    BarSides bars;
    bars.width = width;
    // Sides lie on the lines between squares, so across has one row more than the squares and down
    // one column more.
    bars.across.assign(static_cast<std::size_t>(width * (height + 1)), false);
    bars.down.assign(static_cast<std::size_t>((width + 1) * height), false);
    for (int r = 1; r <= map.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const std::span<const dlev::Vertex> ring = dlev::tile_shape(map.at(r, c).tile).floor;
            const int ox = (c - 1) * SQUARES;
            const int oy = (r - 1) * SQUARES;
            for (std::size_t k = 0; k < ring.size(); ++k) {
                if (ring[k].next != dlev::EdgeKind::bar) continue;
                const dlev::Point a = ring[k].at;
                const dlev::Point b = ring[(k + 1) % ring.size()].at;
                // Taking the lesser and greater ends makes the result the same whichever way round
                // the outline runs.
                const int x0 = static_cast<int>(std::min(a.x, b.x)) + ox;
                const int x1 = static_cast<int>(std::max(a.x, b.x)) + ox;
                const int y0 = static_cast<int>(std::min(a.y, b.y)) + oy;
                const int y1 = static_cast<int>(std::max(a.y, b.y)) + oy;
                // The far end is left out: a bar from x = 2 to x = 6 marks the sides of squares 2,
                // 3, 4 and 5. A slanting bar marks none.
                if (y0 == y1)
                    for (int x = x0; x < x1; ++x)
                        bars.across[static_cast<std::size_t>(y0 * width + x)] = true;
                else if (x0 == x1)
                    for (int y = y0; y < y1; ++y)
                        bars.down[static_cast<std::size_t>(y * (width + 1) + x0)] = true;
            }
        }
    }
    return bars;
}

// The squares of the block around p in front of a wall facing that way, and behind it.
struct Halves {
    std::array<Lattice, 2> front;
    std::array<Lattice, 2> back;
};

// For p = (5, 3) facing north, the front is squares (4, 2) and (5, 2) and the back (4, 3) and (5,
// 3).
Halves halves(Lattice p, Way facing) {
    const auto [tl, tr, bl, br] = squares_around(p);
    switch (facing) {
    case Way::north:
        return {{tl, tr}, {bl, br}};
    case Way::south:
        return {{bl, br}, {tl, tr}};
    case Way::east:
        return {{tr, br}, {tl, bl}};
    case Way::west:
        break;
    }
    return {{tl, bl}, {tr, br}};
}

// A doorway at p is two squares wide, one to each side of the point, so a bar along either half
// rules it out.
bool crosses_bar(const BarSides& bars, Lattice p, Way facing) {
    if (facing == Way::north || facing == Way::south)
        return bars.on_across(p.x - 1, p.y) || bars.on_across(p.x, p.y);
    return bars.on_down(p.x, p.y - 1) || bars.on_down(p.x, p.y);
}

// The one region whose floor both squares are, or -1.
int floor_of(const Terrain& t, const std::array<Lattice, 2>& squares) {
    // Both squares must belong to the same region; a doorway half on one region's floor and half
    // on another's would have no single owner.
    const int a = t.region_at(squares[0].x, squares[0].y);
    return a >= 0 && a == t.region_at(squares[1].x, squares[1].y) ? a : -1;
}

// Asks cuttable, so water passes as well when the terrain is made for wading.
bool rock(const Terrain& t, const std::array<Lattice, 2>& squares) {
    return t.cuttable(squares[0].x, squares[0].y) && t.cuttable(squares[1].x, squares[1].y);
}

// Four entries for each point, in rows of width + 1 points; the size of doorway_region in
// make_terrain must follow the same layout.
std::size_t point_index(const Terrain& t, Lattice p, Way way) {
    return static_cast<std::size_t>((p.y * (t.width + 1) + p.x) * 4 + static_cast<int>(way));
}

// A point on the map's outer edge lacks some of its four squares, so it can be neither free nor a
// doorway. The check also guards the array reads in free and doorway.
bool inner_point(const Terrain& t, Lattice p) {
    return p.x >= 1 && p.x < t.width && p.y >= 1 && p.y < t.height;
}

} // namespace

// Point (x, y) is the top left corner of square (x, y). halves unpacks the four by position, so
// their order must stay top left, top right, bottom left, bottom right.
std::array<Lattice, 4> squares_around(Lattice p) {
    return {Lattice{p.x - 1, p.y - 1}, Lattice{p.x, p.y - 1}, Lattice{p.x - 1, p.y},
            Lattice{p.x, p.y}};
}

// Off the map the ground is kept, which cuttable refuses, so no passage can run over the edge.
Ground Terrain::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Ground::kept;
    return ground[static_cast<std::size_t>(y * width + x)];
}

int Terrain::region_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return region[static_cast<std::size_t>(y * width + x)];
}

bool Terrain::cuttable(int x, int y) const {
    const Ground g = at(x, y);
    return g == Ground::rock || (wading && g == Ground::water);
}

// A square's south side is the north side of the square below, hence y + 1; its east side is
// likewise at x + 1.
bool Terrain::barred(int x, int y, Way side) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    switch (side) {
    case Way::north:
        return bars.on_across(x, y);
    case Way::south:
        return bars.on_across(x, y + 1);
    case Way::west:
        return bars.on_down(x, y);
    case Way::east:
        break;
    }
    return bars.on_down(x + 1, y);
}

bool Terrain::free(Lattice p) const {
    return inner_point(*this, p) && free_points[static_cast<std::size_t>(p.y * (width + 1) + p.x)];
}

int Terrain::doorway(Lattice p, Way facing) const {
    if (!inner_point(*this, p)) return -1;
    return doorway_region[point_index(*this, p, facing)];
}

// regions must come from the same map: each floor square counts towards area by its region's
// number, and -1 belongs only to cells without floor.
Terrain make_terrain(const LevelMap& map, const Regions& regions, bool wading) {
    Terrain t;
    t.wading = wading;
    t.width = MAP_COLS * SQUARES;
    t.height = map.rows * SQUARES;
    t.ground.assign(static_cast<std::size_t>(t.width * t.height), Ground::rock);
    t.region.assign(t.ground.size(), -1);
    t.area.assign(static_cast<std::size_t>(regions.count), 0);
    for (int r = 1; r <= map.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const TileGround& kind = tile_ground(map.at(r, c).tile);
            const int id = regions.at(r, c);
            for (int y = 0; y < SQUARES; ++y) {
                for (int x = 0; x < SQUARES; ++x) {
                    // With a width of 144, row 2, column 3, y = 1 and x = 4 give (8 + 1) * 144 +
                    // 16 + 4 = 1316.
                    const auto at = static_cast<std::size_t>(((r - 1) * SQUARES + y) * t.width +
                                                             (c - 1) * SQUARES + x);
                    Ground g = kind.squares[static_cast<std::size_t>(y * SQUARES + x)];
                    // The first row is the builder's margin of rock; it stays so.
                    if (g == Ground::rock && r == 1) g = Ground::kept;
                    t.ground[at] = g;
                    // Cut squares get no region and add nothing to the area, so a doorway can't
                    // have one at its back.
                    if (g == Ground::floor) {
                        t.region[at] = id;
                        ++t.area[static_cast<std::size_t>(id)];
                    }
                }
            }
        }
    }
    // A block the reader could not tell apart is drawn as the file has it: no join runs over it.
    for (const UnknownBlock& block : map.unknown)
        for (int y = 0; y < SQUARES; ++y)
            for (int x = 0; x < SQUARES; ++x)
                t.ground[static_cast<std::size_t>(((block.row - 1) * SQUARES + y) * t.width +
                                                  (block.col - 1) * SQUARES + x)] = Ground::kept;
    // Must be filled before the loop over the points, which asks crosses_bar for each doorway.
    t.bars = bars_of(map, t.width, t.height);
    t.doorway_region.assign(static_cast<std::size_t>((t.width + 1) * (t.height + 1) * 4), -1);
    t.free_points.assign(static_cast<std::size_t>((t.width + 1) * (t.height + 1)), false);
    t.doorways.resize(static_cast<std::size_t>(regions.count));
    for (int y = 1; y < t.height; ++y) {
        for (int x = 1; x < t.width; ++x) {
            const Lattice p{x, y};
            bool all_rock = true;
            for (Lattice s : squares_around(p))
                all_rock = all_rock && t.cuttable(s.x, s.y);
            t.free_points[static_cast<std::size_t>(y * (t.width + 1) + x)] = all_rock;
            for (Way way : WAYS) {
                const Halves h = halves(p, way);
                // Entries skipped here keep the -1 they were assigned above.
                if (!rock(t, h.front) || crosses_bar(t.bars, p, way)) continue;
                const int region = floor_of(t, h.back);
                t.doorway_region[point_index(t, p, way)] = region;
                // doorways lists by region what doorway_region holds by point, in reading order;
                // searches start from the list and test their ends in the table, so the two must
                // agree.
                if (region >= 0) t.doorways[static_cast<std::size_t>(region)].push_back({p, way});
            }
        }
    }
    return t;
}

std::vector<SharedWall> shared_walls(const Terrain& t) {
    std::vector<SharedWall> walls;
    // Bars only end passages, so a wall with floor on both sides is never one.
    for (int y = 1; y < t.height; ++y) {
        for (int x = 1; x < t.width; ++x) {
            // Two ways suffice: facing south or west would find the same walls again with from and
            // to exchanged.
            for (Way way : {Way::north, Way::east}) {
                const Halves h = halves({x, y}, way);
                const int from = floor_of(t, h.back);
                const int to = floor_of(t, h.front);
                // facing points from region from to region to. Floor of one region on both sides
                // is no wall between regions and is passed over.
                if (from >= 0 && to >= 0 && from != to) walls.push_back({{x, y}, way, from, to});
            }
        }
    }
    return walls;
}

} // namespace sheet
