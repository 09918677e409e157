// SPDX-License-Identifier: MIT
#include "sheet/plan/routes.hpp"

#include <algorithm>
#include <deque>
#include <limits>
#include <queue>

namespace sheet {
namespace {

// Searches the lattice for passages from one region's doorways to another's. For all pairs at
// once, candidates come from shared walls, facing doorways and straight rays that meet, and one
// best route is kept for each pair. From a single region, a breadth-first flood gives lengths
// alone, and a Dijkstra search gives a full line with any number of bends. Points maps lattice
// points to array indexes and back for these searches, which read the terrain and keep no state
// between calls.
struct Points {
    int width = 0; // lattice points a row
    int height = 0;
    explicit Points(const Terrain& t) : width(t.width + 1), height(t.height + 1) {}
    std::size_t count() const { return static_cast<std::size_t>(width * height); }
    std::size_t index(Lattice p) const { return static_cast<std::size_t>(p.y * width + p.x); }
    Lattice at(std::size_t k) const {
        return {static_cast<int>(k) % width, static_cast<int>(k) / width};
    }
};

// A strict order: on a full tie neither is better, so the route offered first stays.
bool better(const Route& a, const Route& b) {
    return a.length < b.length || (a.length == b.length && a.bends < b.bends);
}

struct Offers {
    int count;
    std::vector<std::optional<Route>> best;
    // Keeps one route for each pair, from the lower region to the higher. A route offered from 5
    // to 2 is reversed and competes for slot 2 * count + 5; one from a region to itself is
    // dropped.
    void offer(int a, int b, Route route) {
        if (a == b) return;
        if (a > b) {
            std::swap(a, b);
            route = reversed(std::move(route));
        }
        std::optional<Route>& kept = best[static_cast<std::size_t>(a * count + b)];
        if (!kept || better(route, *kept)) kept = std::move(route);
    }
};

// A straight ray from a doorway through free points: its region and how far it has come.
struct Ray {
    // Stays -1 where no doorway lies straight behind through free points.
    int region = -1;
    int length = 0;
};

// For each way, the rays that reach each free point going that way: at most one, from the
// first doorway behind it.
std::array<std::vector<Ray>, 4> rays_of(const Terrain& t, const Points& points) {
    // Fills each point from the one behind it. For a doorway at x = 4 facing east with free points
    // at 5, 6 and 7, the lengths there are 1, 2 and 3, and a point that is not free breaks the
    // ray.
    std::array<std::vector<Ray>, 4> rays;
    for (Way way : WAYS) {
        std::vector<Ray>& ray = rays[static_cast<std::size_t>(way)];
        ray.assign(points.count(), Ray{});
        // Walk each line in the ray's way, so the point behind comes first.
        const bool down = way == Way::south || way == Way::east;
        const int lines = way == Way::north || way == Way::south ? points.width : points.height;
        const int along = way == Way::north || way == Way::south ? points.height : points.width;
        for (int line = 0; line < lines; ++line) {
            for (int s = 0; s < along; ++s) {
                // For north and west the line is walked from its far end: with 5 points, s = 0
                // gives step 4.
                const int step = down ? s : along - 1 - s;
                const Lattice p = way == Way::north || way == Way::south ? Lattice{line, step}
                                                                         : Lattice{step, line};
                if (!t.free(p)) continue;
                const Lattice behind = moved(p, opposite(way));
                const int door = t.doorway(behind, way);
                // A doorway has floor at its back and a free point has none, so behind is never
                // both and the two branches can't compete.
                if (door >= 0) {
                    ray[points.index(p)] = {door, 1};
                } else if (t.free(behind)) {
                    const Ray before = ray[points.index(behind)];
                    if (before.region >= 0)
                        ray[points.index(p)] = {before.region, before.length + 1};
                }
            }
        }
    }
    return rays;
}

} // namespace

// leaves and enters each tell how a doorway faces, not how the route travels, so they are swapped
// but not turned round.
Route reversed(Route route) {
    std::reverse(route.line.begin(), route.line.end());
    std::swap(route.leaves, route.enters);
    return route;
}

std::vector<std::optional<Route>> straight_routes(const Terrain& t, int count) {
    Offers offers{count,
                  std::vector<std::optional<Route>>(static_cast<std::size_t>(count * count))};
    // A shared wall makes a route of length 0 whose line holds the same point twice. It is offered
    // first and nothing can be shorter, so the first one found for a pair stays.
    for (const SharedWall& wall : shared_walls(t))
        offers.offer(wall.from, wall.to,
                     {0, 0, {wall.at, wall.at}, wall.facing, opposite(wall.facing)});
    const Points points(t);
    // Two doorways facing each other across one square of rock.
    for (std::size_t k = 0; k < points.count(); ++k) {
        const Lattice q = points.at(k);
        for (Way way : WAYS) {
            // No free point lies between such doorways, so the rays would miss them. Each pair
            // turns up from both ends, and the second offer changes nothing because it only ties.
            const int from = t.doorway(q, way);
            if (from < 0) continue;
            const Lattice there = moved(q, way);
            const int to = t.doorway(there, opposite(way));
            if (to >= 0) offers.offer(from, to, {1, 0, {q, there}, way, opposite(way)});
        }
    }
    const std::array<std::vector<Ray>, 4> rays = rays_of(t, points);
    for (std::size_t k = 0; k < points.count(); ++k) {
        const Lattice p = points.at(k);
        for (Way way : WAYS) {
            const Ray ray = rays[static_cast<std::size_t>(way)][k];
            if (ray.region < 0) continue;
            // Steps back along the ray to its doorway: length 3 at x = 7, going east, leads back
            // to x = 4.
            const Lattice start = moved(p, way, -ray.length);
            // Straight on to a doorway facing back.
            const Lattice there = moved(p, way);
            const int to = t.doorway(there, opposite(way));
            // The step onto the far doorway adds one square: from a doorway at x = 4, the ray has
            // length 3 at x = 7, and a doorway at x = 8 makes 4.
            if (to >= 0)
                offers.offer(ray.region, to,
                             {ray.length + 1, 0, {start, there}, way, opposite(way)});
            // Or a bend here onto a ray that came crosswise from another region.
            for (Way cross : WAYS) {
                if (!crosswise(way, cross)) continue;
                const Ray meets = rays[static_cast<std::size_t>(cross)][k];
                if (meets.region < 0 || meets.region == ray.region) continue;
                // Both rays count their squares up to this corner, so the sum is the whole length.
                // The second ray ran in way cross from its own doorway, so that doorway faces
                // cross and enters needs no turning.
                offers.offer(ray.region, meets.region,
                             {ray.length + meets.length,
                              1,
                              {start, p, moved(p, cross, -meets.length)},
                              way,
                              cross});
            }
        }
    }
    return offers.best;
}

// Floods outward from all of the region's doorways at once and notes the first length at which
// each other region is met. The entry for from itself stays -1.
std::vector<int> rock_distances(const Terrain& t, int count, int from) {
    std::vector<int> to_region(static_cast<std::size_t>(count), -1);
    const Points points(t);
    std::vector<int> distance(points.count(), -1);
    std::deque<Lattice> queue;
    auto arrive = [&](Lattice p, int length) {
        for (Way way : WAYS) {
            // A doorway ends the route only if it faces back towards p, with its rock on the side
            // the passage comes from.
            const int to = t.doorway(moved(p, way), opposite(way));
            if (to < 0 || to == from) continue;
            int& kept = to_region[static_cast<std::size_t>(to)];
            if (kept < 0 || length + 1 < kept) kept = length + 1;
        }
    };
    // Each doorway starts the flood at distance 1. One facing straight back across a single square
    // is recorded here, since there may be no free point from which arrive could find it.
    for (const auto& [q, way] : t.doorways[static_cast<std::size_t>(from)]) {
        const Lattice p = moved(q, way);
        if (t.free(p) && distance[points.index(p)] < 0) {
            distance[points.index(p)] = 1;
            queue.push_back(p);
        }
        const int to = t.doorway(p, opposite(way));
        if (to >= 0 && to != from) to_region[static_cast<std::size_t>(to)] = 1;
    }
    while (!queue.empty()) {
        const Lattice p = queue.front();
        queue.pop_front();
        const int length = distance[points.index(p)];
        arrive(p, length);
        for (Way way : WAYS) {
            const Lattice next = moved(p, way);
            if (!t.free(next) || distance[points.index(next)] >= 0) continue;
            // All starts have distance 1 and each step adds 1, so points leave the queue in order
            // of length and the first distance given is final.
            distance[points.index(next)] = length + 1;
            queue.push_back(next);
        }
    }
    return to_region;
}

// to must be a real region: doorway answers -1 where there is none, so a to of -1 would match such
// points.
std::optional<Route> shortest_route(const Terrain& t, int from, int to) {
    // Dijkstra over (point, way of arrival): each square costs BEND, each bend one more, so
    // the shortest routes come first and the fewest bends among them.
    constexpr long BEND = 1024;
    const Points points(t);
    // Each point has four states, because whether the next step is a bend depends on the way it
    // was reached.
    const std::size_t states = points.count() * 4;
    std::vector<long> cost(states, std::numeric_limits<long>::max());
    // The value states lies past the last index and means no parent; the walk back ends on it.
    std::vector<std::size_t> parent(states, states);
    auto state = [&](Lattice p, Way way) {
        return points.index(p) * 4 + static_cast<std::size_t>(way);
    };
    using Entry = std::pair<long, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (const auto& [q, way] : t.doorways[static_cast<std::size_t>(from)]) {
        const Lattice p = moved(q, way);
        if (!t.free(p) || cost[state(p, way)] <= BEND) continue;
        cost[state(p, way)] = BEND;
        queue.push({BEND, state(p, way)});
    }
    long best = std::numeric_limits<long>::max();
    std::size_t last = states;
    Way last_way = Way::north;
    while (!queue.empty()) {
        const auto [paid, at] = queue.top();
        queue.pop();
        // Skips entries made stale by a cheaper cost found later, and those that can no longer
        // beat the best route.
        if (paid != cost[at] || paid >= best) continue;
        const Lattice p = points.at(at / 4);
        const Way came = static_cast<Way>(at % 4);
        for (Way way : WAYS) {
            if (way == opposite(came)) continue;
            const long step = paid + BEND + (way == came ? 0 : 1);
            const Lattice next = moved(p, way);
            // The far doorway is no state of its own, so the best arrival is kept apart, with the
            // point it was reached from and the last way taken. A turn onto the doorway is already
            // counted in step.
            if (t.doorway(next, opposite(way)) == to && step < best) {
                best = step;
                last = at;
                last_way = way;
            }
            if (!t.free(next) || step >= cost[state(next, way)]) continue;
            cost[state(next, way)] = step;
            parent[state(next, way)] = at;
            queue.push({step, state(next, way)});
        }
    }
    if (last == states) return std::nullopt;
    // Back from the last point to the first, keeping the corners.
    std::vector<std::size_t> chain;
    for (std::size_t at = last; at != states; at = parent[at])
        chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    Route route;
    const Way first_way = static_cast<Way>(chain.front() % 4);
    route.leaves = first_way;
    route.enters = opposite(last_way);
    route.line.push_back(moved(points.at(chain.front() / 4), opposite(first_way)));
    // A state holds the way its point was reached, so a turn shows when the next state's way
    // differs: for east, east, south the second point is the corner.
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
        if (chain[k] % 4 != chain[k + 1] % 4) route.line.push_back(points.at(chain[k] / 4));
    // The step onto the last doorway is not in the chain, so a bend just before it is checked
    // separately.
    if (chain.back() % 4 != static_cast<std::size_t>(last_way))
        route.line.push_back(points.at(chain.back() / 4));
    route.line.push_back(moved(points.at(chain.back() / 4), last_way));
    // Takes the cost apart again: 5 squares and 2 bends cost 5 * 1024 + 2 = 5122, which divides
    // into 5 and leaves 2. This holds while a route has fewer than 1024 bends.
    route.length = static_cast<int>(best / BEND);
    route.bends = static_cast<int>(best % BEND);
    return route;
}

} // namespace sheet
