// SPDX-License-Identifier: MIT
#include "sheet/plan/entrance.hpp"

#include "sheet/plan/openings.hpp"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

using dlev::EdgeKind;
using dlev::Point;
using dlev::Side;
using dlev::TILE_SQUARES;
using dlev::Vertex;

// The first map row is the builder's margin of rock: the map's top edge, for an entrance, is
// the top of the second row.
constexpr double TOP_EDGE = TILE_SQUARES;

std::optional<Way> way_along(Point a, Point b) {
    if (a.x == b.x && b.y < a.y) return Way::north;
    if (a.x == b.x && b.y > a.y) return Way::south;
    if (a.y == b.y && b.x > a.x) return Way::east;
    if (a.y == b.y && b.x < a.x) return Way::west;
    return std::nullopt;
}

Side side_facing(Way way) {
    switch (way) {
    case Way::north:
        return Side::top;
    case Way::south:
        return Side::bottom;
    case Way::west:
        return Side::left;
    case Way::east:
        break;
    }
    return Side::right;
}

// True when the cell's side opens onto a neighbour that opens back.
bool leads_on(const LevelMap& map, int r, int c, Way way) {
    const int nr = r + dy_of(way);
    const int nc = c + dx_of(way);
    if (nr < 1 || nr > map.rows || nc < 1 || nc > MAP_COLS) return false;
    return (dlev::open_at(across(side_facing(way))) & dlev::tile_bit(map.at(nr, nc).tile)) != 0;
}

// How far the end lies from the map's edge, looking out of its passage.
double to_edge(const Terrain& t, Point at, Way facing) {
    switch (facing) {
    case Way::north:
        return std::max(0.0, at.y - TOP_EDGE);
    case Way::south:
        return t.height - at.y;
    case Way::west:
        return at.x;
    case Way::east:
        break;
    }
    return t.width - at.x;
}

// The arrow: this long, and this far off the passage's end.
constexpr double ARROW = 3.2;
constexpr double ARROW_GAP = 0.45;

struct Candidate {
    Entrance entrance;
    double distance;
    bool fits; // the arrow has room
};

bool nearer(const Candidate& a, const Candidate& b) {
    if (a.fits != b.fits) return a.fits;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.entrance.at.y != b.entrance.at.y) return a.entrance.at.y < b.entrance.at.y;
    return a.entrance.at.x < b.entrance.at.x;
}

// The rows of rock, two squares wide, that lie beyond an end, up to enough for the arrow.
int rock_beyond(const Terrain& t, Point at, Way facing) {
    const int need = static_cast<int>(std::ceil(ARROW + ARROW_GAP));
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    for (int k = 0; k < need; ++k) {
        // The two squares of row k beyond the end, either side of its middle.
        int x0 = x - 1, y0 = y - 1, x1 = x, y1 = y;
        switch (facing) {
        case Way::north:
            y0 = y1 = y - 1 - k;
            break;
        case Way::south:
            y0 = y1 = y + k;
            break;
        case Way::west:
            x0 = x1 = x - 1 - k;
            break;
        case Way::east:
            x0 = x1 = x + k;
            break;
        }
        for (auto [sx, sy] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
            const Ground g = t.at(sx, sy);
            const bool inside = sx >= 0 && sy >= 0 && sx < t.width && sy < t.height;
            if (!inside || (g != Ground::rock && g != Ground::kept)) return k;
        }
    }
    return need;
}

// The arrow beyond the end where the rock has room for it, else along the straight stretch of
// passage behind the end; fits says whether either has room.
Candidate with_arrow(const Terrain& t, Entrance entrance, double straight) {
    const Point out{static_cast<double>(dx_of(entrance.facing)),
                    static_cast<double>(dy_of(entrance.facing))};
    auto at = [&](double by) {
        return Point{entrance.at.x + out.x * by, entrance.at.y + out.y * by};
    };
    bool fits = true;
    if (rock_beyond(t, entrance.at, entrance.facing) >= ARROW + ARROW_GAP) {
        entrance.tail = at(ARROW_GAP + ARROW);
        entrance.tip = at(ARROW_GAP);
    } else if (straight >= ARROW / 2 + ARROW_GAP) {
        entrance.tail = at(-ARROW_GAP);
        entrance.tip = at(-std::min(straight - 0.3, ARROW + ARROW_GAP));
    } else {
        fits = false;
        entrance.tail = at(ARROW_GAP + ARROW);
        entrance.tip = at(ARROW_GAP);
    }
    return {entrance, to_edge(t, entrance.at, entrance.facing), fits};
}

// The ends of the cell's passages: an edge two squares long between two walls that run the
// same way out to it, closed by a bar, a wall, or a mouth that opens onto nothing.
void ends_of(const LevelMap& map, int r, int c, const Terrain& t, int region,
             std::optional<Candidate>& best) {
    const std::span<const Vertex> ring = dlev::tile_shape(map.at(r, c).tile).floor;
    const std::size_t n = ring.size();
    const Point origin{(c - 1) * TILE_SQUARES, (r - 1) * TILE_SQUARES};
    for (std::size_t k = 0; k < n; ++k) {
        const Point before = ring[(k + n - 1) % n].at;
        const Point a = ring[k].at;
        const Point b = ring[(k + 1) % n].at;
        const Point after = ring[(k + 2) % n].at;
        const std::optional<Way> in = way_along(before, a);
        const std::optional<Way> end = way_along(a, b);
        const std::optional<Way> out = way_along(b, after);
        if (!in || !end || !out || !crosswise(*in, *end) || *out != opposite(*in)) continue;
        if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 2) continue;
        EndKind kind = EndKind::dead_end;
        switch (ring[k].next) {
        case EdgeKind::bar:
            kind = EndKind::bar;
            break;
        case EdgeKind::wall:
            break;
        case EdgeKind::open:
        case EdgeKind::entry:
            if (leads_on(map, r, c, *in)) continue;
            kind = EndKind::mouth;
            break;
        case EdgeKind::door:
            continue;
        }
        const Point at{origin.x + (a.x + b.x) / 2, origin.y + (a.y + b.y) / 2};
        const double straight = std::min(std::abs(before.x - a.x) + std::abs(before.y - a.y),
                                         std::abs(after.x - b.x) + std::abs(after.y - b.y));
        const Candidate candidate = with_arrow(t, {region, at, *in, kind, {}, {}}, straight);
        if (!best || nearer(candidate, *best)) best = candidate;
    }
}

} // namespace

std::optional<Entrance> find_entrance(const LevelMap& map, const Regions& regions,
                                      const Terrain& t) {
    if (regions.count == 0) return std::nullopt;
    int largest = 0;
    for (int k = 1; k < regions.count; ++k)
        if (t.area[static_cast<std::size_t>(k)] > t.area[static_cast<std::size_t>(largest)])
            largest = k;
    std::optional<Candidate> best;
    for (int r = 1; r <= map.rows; ++r)
        for (int c = 1; c <= MAP_COLS; ++c)
            if (regions.at(r, c) == largest) ends_of(map, r, c, t, largest, best);
    // A region of rooms and loops alone is entered through its wall.
    if (!best) {
        for (int y = 1; y < t.height; ++y)
            for (int x = 1; x < t.width; ++x)
                for (Way way : WAYS) {
                    if (t.doorway({x, y}, way) != largest) continue;
                    const Point at{static_cast<double>(x), static_cast<double>(y)};
                    const Candidate candidate =
                        with_arrow(t, {largest, at, way, EndKind::wall, {}, {}}, 0);
                    if (!best || nearer(candidate, *best)) best = candidate;
                }
    }
    if (!best) return std::nullopt;
    return best->entrance;
}

} // namespace sheet
