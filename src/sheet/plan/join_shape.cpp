// SPDX-License-Identifier: MIT
#include "sheet/plan/join_shape.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace sheet {
namespace {

// A grid of squares stored row by row. Squares outside it read as unset, so a set square on the
// border still gets its outer edge, and setting one outside does nothing.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<bool> squares;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               squares[static_cast<std::size_t>(y * width + x)];
    }
    void set(Lattice s) {
        if (s.x >= 0 && s.y >= 0 && s.x < width && s.y < height)
            squares[static_cast<std::size_t>(s.y * width + s.x)] = true;
    }
};

// For points in line with each other, since a difference in x hides one in y. Two equal points
// give north, so callers that multiply by a distance rely on that distance being 0.
Way way_from(Lattice a, Lattice b) {
    if (b.x > a.x) return Way::east;
    if (b.x < a.x) return Way::west;
    return b.y > a.y ? Way::south : Way::north;
}

// One side of a square of the mask, clockwise on the screen (y down): the mask on its right.
struct Edge {
    Lattice from;
    Lattice to;
    // The ends above are corners of the grid, while this is a square, named by its top left
    // corner.
    Lattice outside; // the square across it
};

// A side shared by two set squares gives no edge, so only the border is left. The square (2,3)
// alone gives (2,3) to (3,3), then to (3,4), to (2,4) and back. Around a hole the same rule runs
// anticlockwise.
std::vector<Edge> edges_of(const Mask& mask) {
    std::vector<Edge> edges;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (!mask.at(x, y)) continue;
            if (!mask.at(x, y - 1)) edges.push_back({{x, y}, {x + 1, y}, {x, y - 1}});
            if (!mask.at(x + 1, y)) edges.push_back({{x + 1, y}, {x + 1, y + 1}, {x + 1, y}});
            if (!mask.at(x, y + 1)) edges.push_back({{x + 1, y + 1}, {x, y + 1}, {x, y + 1}});
            if (!mask.at(x - 1, y)) edges.push_back({{x, y + 1}, {x, y}, {x - 1, y}});
        }
    }
    return edges;
}

// The edges chained into closed loops. Where two loops touch at a corner, each turns right
// there, so neither crosses the other.
std::vector<std::vector<Edge>> loops_of(const std::vector<Edge>& edges) {
    // The edges by the corner they start from. A corner has two of them where set squares meet
    // only diagonally, otherwise one.
    std::map<std::pair<int, int>, std::vector<std::size_t>> starting;
    for (std::size_t k = 0; k < edges.size(); ++k)
        starting[{edges[k].from.x, edges[k].from.y}].push_back(k);
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<Edge>> loops;
    for (std::size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        std::vector<Edge> loop;
        std::size_t at = first;
        while (!used[at]) {
            used[at] = true;
            loop.push_back(edges[at]);
            const Way came = way_from(edges[at].from, edges[at].to);
            const std::vector<std::size_t>& next = starting[{edges[at].to.x, edges[at].to.y}];
            // Once the loop is closed no unused edge starts here, and the used one in front ends
            // the while loop.
            std::size_t chosen = next.front();
            for (std::size_t k : next) {
                if (used[k]) continue;
                chosen = k;
                const Way goes = way_from(edges[k].from, edges[k].to);
                // The next value of Way must be a right turn, so its order has to stay clockwise.
                // With the mask on the right, turning right stays on the same square, so two
                // squares that touch at a corner get separate loops.
                if (static_cast<int>(goes) == (static_cast<int>(came) + 1) % 4) break;
            }
            at = chosen;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

Point point(Lattice p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// A line through the points, without the points that only continue a straight stretch.
void add_point(Polyline& line, Point p) {
    if (line.size() >= 2) {
        const Point a = line[line.size() - 2];
        const Point b = line.back();
        // The point that only continued the stretch is replaced: (0,0), (1,0), (2,0) leaves (0,0),
        // (2,0).
        if ((a.x == b.x && b.x == p.x) || (a.y == b.y && b.y == p.y))
            line.back() = p;
        else
            line.push_back(p);
        return;
    }
    line.push_back(p);
}

Polyline closed_outline(const std::vector<Edge>& loop) {
    Polyline line;
    for (const Edge& e : loop)
        add_point(line, point(e.from));
    // The first point is repeated at the end to close the line, so a single square has five
    // points.
    add_point(line, point(loop.front().from));
    // The first point may lie within a straight stretch too.
    if (line.size() > 3) {
        const Point a = line[line.size() - 2];
        const Point b = line[0];
        const Point c = line[1];
        // Around a hole two squares wide the loop can start halfway along the top: (2,1), (1,1),
        // (1,2), (3,2), (3,1), (2,1). The start is dropped and the last point set to the new first
        // one, (1,1), so the line stays closed.
        if ((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y)) {
            line.erase(line.begin());
            line.back() = line.front();
        }
    }
    return line;
}

// The runs of a loop's edges that need a wall of their own: not where the floor across is a
// region's, whose wall already stands there (a doorway among them).
void add_walls(const std::vector<Edge>& loop, const Terrain& t, std::vector<Polyline>& walls) {
    auto needs_wall = [&](const Edge& e) {
        return t.at(e.outside.x, e.outside.y) != Ground::floor;
    };
    const std::size_t n = loop.size();
    std::size_t start = 0;
    // Starting at an edge that needs no wall keeps a run from being split where the loop happens
    // to begin. Of six edges with only edge 2 open, the run is 3, 4, 5, 0, 1 in one piece. If all
    // need a wall, the run goes round and ends on its first point.
    while (start < n && needs_wall(loop[start]))
        ++start;
    const bool all = start == n;
    start = all ? 0 : start;
    Polyline run;
    for (std::size_t k = 0; k < n; ++k) {
        const Edge& e = loop[(start + k) % n];
        if (!needs_wall(e)) {
            if (run.size() >= 2) walls.push_back(std::move(run));
            // After the move the vector's contents are unspecified, so it is cleared before the
            // next run uses it.
            run.clear();
            continue;
        }
        if (run.empty()) run.push_back(point(e.from));
        add_point(run, point(e.to));
    }
    if (run.size() >= 2) walls.push_back(std::move(run));
}

// A narrow join's middle: the middle of its line from floor square to floor square, which
// runs through the squares' middles.
Point narrow_middle(const Join& join) {
    int total = 0;
    for (std::size_t k = 1; k < join.line.size(); ++k)
        total += std::abs(join.line[k].x - join.line[k - 1].x) +
                 std::abs(join.line[k].y - join.line[k - 1].y);
    // Kept as a fraction, unlike in middle_of, since an odd length has its middle between two
    // squares.
    double half = total / 2.0;
    for (std::size_t k = 1; k < join.line.size(); ++k) {
        const Lattice a = join.line[k - 1];
        const Lattice b = join.line[k];
        const int step = std::abs(b.x - a.x) + std::abs(b.y - a.y);
        if (step >= half) {
            const Way way = way_from(a, b);
            // The 0.5 goes from a square's corner to its middle. A line from (2,5) to (6,5) has
            // half = 2 and its middle at (4.5, 5.5).
            return {a.x + 0.5 + dx_of(way) * half, a.y + 0.5 + dy_of(way) * half};
        }
        half -= step;
    }
    // Reached by a line of a single point, which has no stretch to walk along.
    return {join.line.front().x + 0.5, join.line.front().y + 0.5};
}

Point middle_of(const Join& join) {
    if (join.width == 1) return narrow_middle(join);
    // Rounded down so that the middle falls on a grid point: with a length of 5, it lies 2 squares
    // from the start.
    const int half = join.length() / 2;
    int gone = 0;
    for (std::size_t k = 1; k < join.line.size(); ++k) {
        const Lattice a = join.line[k - 1];
        const Lattice b = join.line[k];
        const int step = std::abs(b.x - a.x) + std::abs(b.y - a.y);
        // Stretches of no length are passed over, as they have no direction to move in.
        if (step > 0 && gone + step >= half) {
            // A join of one square has its middle between its two doorways.
            if (join.length() == 1) return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
            return point(moved(a, way_from(a, b), half - gone));
        }
        gone += step;
    }
    return point(join.line.front());
}

// Shorter joins than this have their label beside them, in the rock, where there is rock.
constexpr int LABEL_WITHIN = 4;
constexpr double LABEL_BESIDE = 2.4; // from the join's middle line

Point label_of(const Join& join, const Terrain& t) {
    const Point middle = middle_of(join);
    if (join.length() == 0 || join.length() >= LABEL_WITHIN) return middle;
    // The direction of the first stretch stands for the whole join, even if it bends later.
    const Way along = way_from(join.line[0], join.line[1]);
    for (Way side : WAYS) {
        if (!crosswise(along, side)) continue;
        const Point at{middle.x + dx_of(side) * LABEL_BESIDE,
                       middle.y + dy_of(side) * LABEL_BESIDE};
        // The squares under the label: about two and a half wide and one and a half high.
        bool rock = true;
        // floor and not a cast for the lower bounds, because a cast rounds -0.3 up to 0 and would
        // miss the square off the map. A label at (10, 6.4) tests columns 8 to 11 and rows 5 to 7.
        for (int y = static_cast<int>(std::floor(at.y - 0.8)); y <= static_cast<int>(at.y + 0.8);
             ++y)
            for (int x = static_cast<int>(std::floor(at.x - 1.3));
                 x <= static_cast<int>(at.x + 1.3); ++x)
                rock = rock && (t.at(x, y) == Ground::rock || t.at(x, y) == Ground::kept);
        // The first of the two sides that is rock throughout wins; if neither is, the label goes
        // on the join itself.
        if (rock) return at;
    }
    return middle;
}

// The same doorway may be given from either end, as the joins on its two sides can list it in
// opposite directions.
bool same_span(const Segment& a, const Segment& b) {
    return (a.a == b.a && a.b == b.b) || (a.a == b.b && a.b == b.a);
}

// The parts of the segment a..b left when the gaps on its line are taken out, as fractions of
// its length.
std::vector<std::pair<double, double>> kept(Point a, Point b, const std::vector<Segment>& gaps) {
    std::vector<std::pair<double, double>> cut;
    // Only level and upright segments are cut. A slanting one, or one of no length, comes back
    // whole as 0 to 1.
    const bool across = a.y == b.y && a.x != b.x;
    const bool down = a.x == b.x && a.y != b.y;
    if (across || down) {
        const double from = across ? a.x : a.y;
        const double to = across ? b.x : b.y;
        for (const Segment& gap : gaps) {
            const bool same_line =
                across ? gap.a.y == a.y && gap.b.y == a.y : gap.a.x == a.x && gap.b.x == a.x;
            if (!same_line) continue;
            double g0 = across ? gap.a.x : gap.a.y;
            double g1 = across ? gap.b.x : gap.b.y;
            double t0 = (g0 - from) / (to - from);
            double t1 = (g1 - from) / (to - from);
            // Fractions run from a to b, whichever way the wall goes. On a wall from x = 10 to x =
            // 4, a gap from 6 to 8 gives 2/3 and 1/3, which are swapped.
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            // After the clamping, a gap beyond the segment or one that only touches its end has no
            // width left and is dropped.
            if (t1 > t0) cut.emplace_back(t0, t1);
        }
    }
    std::sort(cut.begin(), cut.end());
    std::vector<std::pair<double, double>> parts;
    double at = 0;
    for (auto [t0, t1] : cut) {
        if (t0 > at) parts.emplace_back(at, t0);
        // The maximum lets gaps overlap or lie within each other: 0.2 to 0.5 and 0.4 to 0.7 leave
        // 0 to 0.2 and 0.7 to 1. A gap over the full length leaves nothing.
        at = std::max(at, t1);
    }
    if (at < 1) parts.emplace_back(at, 1.0);
    return parts;
}

} // namespace

// Two squares wide, centred on the grid point and lying across the way it faces: (5,3) facing
// north gives (4,3) to (6,3).
Segment doorway_at(Lattice at, Way facing) {
    const Point p = point(at);
    if (facing == Way::north || facing == Way::south) return {{p.x - 1, p.y}, {p.x + 1, p.y}};
    return {{p.x, p.y - 1}, {p.x, p.y + 1}};
}

JoinShape shape_joins(const JoinPlan& plan) {
    JoinShape shape;
    const Terrain& t = plan.terrain;
    const auto squares = static_cast<std::size_t>(t.width * t.height);
    // All joins go into one mask before it is outlined, so joins that meet or cross share one
    // floor without a wall between them.
    Mask mask{t.width, t.height, std::vector<bool>(squares)};
    Mask water{t.width, t.height, std::vector<bool>(squares)};
    for (const Join& join : plan.joins) {
        for (Lattice s : join_squares(join)) {
            mask.set(s);
            if (t.at(s.x, s.y) == Ground::water) water.set(s);
        }
        for (const JoinEnd& end : join.ends()) {
            const Segment door = end.doorway;
            // Joins that end at the same doorway would otherwise list it twice.
            const bool known = std::any_of(shape.doorways.begin(), shape.doorways.end(),
                                           [&](const Segment& s) { return same_span(s, door); });
            if (!known) shape.doorways.push_back(door);
        }
        shape.labels.push_back({join.number, label_of(join, t)});
    }
    for (const std::vector<Edge>& loop : loops_of(edges_of(mask))) {
        // A hole in the floor comes out as a loop of its own, running the opposite way to the
        // outer one.
        shape.floors.push_back(closed_outline(loop));
        add_walls(loop, t, shape.walls);
    }
    // The water squares are part of the mask above too, so their walls are already made and only
    // the outline is needed here.
    for (const std::vector<Edge>& loop : loops_of(edges_of(water)))
        shape.over_water.push_back(closed_outline(loop));
    return shape;
}

std::vector<Polyline> cut_walls(const std::vector<Polyline>& walls,
                                const std::vector<Segment>& doorways) {
    std::vector<Polyline> out;
    for (const Polyline& wall : walls) {
        Polyline run;
        for (std::size_t k = 1; k < wall.size(); ++k) {
            const Point a = wall[k - 1];
            const Point b = wall[k];
            for (auto [t0, t1] : kept(a, b, doorways)) {
                const Point p0{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
                const Point p1{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
                // A piece that starts where the last one ended, as at a corner, carries the run
                // on; after a gap a new run begins. The wall (0,0), (10,0), (10,4) with a gap from
                // (4,0) to (6,0) gives (0,0), (4,0) and (6,0), (10,0), (10,4).
                if (run.empty() || !(run.back() == p0)) {
                    if (run.size() >= 2) out.push_back(std::move(run));
                    run = {p0};
                }
                run.push_back(p1);
            }
        }
        // The run ends with its wall, so a closed wall cut once in mid-stretch gives two runs that
        // meet at its first point.
        if (run.size() >= 2) out.push_back(std::move(run));
    }
    return out;
}

} // namespace sheet
