// SPDX-License-Identifier: MIT
#include "sheet/plan/joins.hpp"

#include "sheet/plan/entrance.hpp"
#include "sheet/plan/join_shape.hpp"
#include "sheet/plan/narrow.hpp"
#include "sheet/plan/routes.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

namespace sheet {
namespace {

// What joining two regions costs: the route's length, then its bends.
struct Cost {
    int length = std::numeric_limits<int>::max();
    int bends = 0;
    bool operator<(const Cost& o) const {
        return length < o.length || (length == o.length && bends < o.bends);
    }
    bool none() const { return length == std::numeric_limits<int>::max(); }
};

// Bends a route of any bends is counted with, against the straight and the bent once.
constexpr int MANY_BENDS = 2;

Cost cost_of(const Route& route) {
    return {route.length, std::min(route.bends, MANY_BENDS)};
}

// The joins between regions at one reach: through a terrain's rock (or its water too, where it
// wades), as wide as the map's passages or one square wide. Each is worked out when first asked.
class Reach {
  public:
    Reach(const Terrain& t, int count, bool narrow)
        : t_(t), count_(count), narrow_(narrow), any_(static_cast<std::size_t>(count)),
          narrow_from_(static_cast<std::size_t>(count)) {}

    // What a join from region a to region b costs; the routes are worked out from a.
    Cost cost(int a, int b) {
        if (narrow_) {
            const std::optional<Route>& r = narrow_route(a, b);
            return r ? cost_of(*r) : Cost{};
        }
        if (const std::optional<Route>& r = straight(a, b)) return cost_of(*r);
        std::vector<int>& from = any_[static_cast<std::size_t>(a)];
        if (from.empty()) from = rock_distances(t_, count_, a);
        const int length = from[static_cast<std::size_t>(b)];
        return length < 0 ? Cost{} : Cost{length, MANY_BENDS};
    }

    // The route of a join from region from to region to, worked out from start: the one of the
    // two that its cost was asked from.
    std::optional<Route> route(int from, int to, int start) {
        const int other = start == from ? to : from;
        std::optional<Route> r;
        if (narrow_) {
            r = narrow_route(start, other);
        } else {
            // The straight ones are kept from the lower region to the higher.
            r = straight(from, to);
            if (r && from > to) return reversed(std::move(*r));
            if (r) return r;
            r = shortest_route(t_, start, other);
        }
        if (r && start != from) r = reversed(std::move(*r));
        return r;
    }

  private:
    const std::optional<Route>& straight(int a, int b) {
        if (straight_.empty()) straight_ = straight_routes(t_, count_);
        return straight_[static_cast<std::size_t>(std::min(a, b) * count_ + std::max(a, b))];
    }
    const std::optional<Route>& narrow_route(int a, int b) {
        std::vector<std::optional<Route>>& from = narrow_from_[static_cast<std::size_t>(a)];
        if (from.empty()) from = narrow_routes(t_, count_, a);
        return from[static_cast<std::size_t>(b)];
    }

    const Terrain& t_;
    int count_;
    bool narrow_;
    std::vector<std::optional<Route>> straight_;
    std::vector<std::vector<int>> any_;
    std::vector<std::vector<std::optional<Route>>> narrow_from_;
};

// A join past those as wide as the map's passages through the rock.
struct Further {
    int from = -1;
    int to = -1;
    std::optional<Route> route;
};

// The cheapest join from a region joined to one not yet joined at the first reach that has one,
// each worked out from the region not yet joined: there are few of those.
Further join_further(std::vector<Reach>& reaches, const std::vector<bool>& joined) {
    const auto count = static_cast<int>(joined.size());
    for (Reach& reach : reaches) {
        Cost best;
        Further found;
        for (int v = 0; v < count; ++v) {
            if (joined[static_cast<std::size_t>(v)]) continue;
            for (int a = 0; a < count; ++a) {
                if (!joined[static_cast<std::size_t>(a)]) continue;
                const Cost cost = reach.cost(v, a);
                if (cost < best) {
                    best = cost;
                    found.from = a;
                    found.to = v;
                }
            }
        }
        if (found.to < 0) continue;
        found.route = reach.route(found.from, found.to, found.to);
        return found;
    }
    return {};
}

Join join_of(Route route, int from, int to, const Terrain& t) {
    Join join;
    join.from = from;
    join.to = to;
    join.line = std::move(route.line);
    join.leaves = route.leaves;
    join.enters = route.enters;
    join.width = route.width;
    for (Lattice s : join_squares(join))
        join.wades = join.wades || t.at(s.x, s.y) == Ground::water;
    return join;
}

Point centre(Lattice square) {
    return {square.x + 0.5, square.y + 0.5};
}

Way way_from(Lattice a, Lattice b) {
    if (b.x > a.x) return Way::east;
    if (b.x < a.x) return Way::west;
    return b.y > a.y ? Way::south : Way::north;
}

// The two squares beside one step of a join's middle line.
std::array<Lattice, 2> beside(Lattice from, Way way) {
    switch (way) {
    case Way::east:
        return {Lattice{from.x, from.y - 1}, Lattice{from.x, from.y}};
    case Way::west:
        return {Lattice{from.x - 1, from.y - 1}, Lattice{from.x - 1, from.y}};
    case Way::north:
        return {Lattice{from.x - 1, from.y - 1}, Lattice{from.x, from.y - 1}};
    case Way::south:
        break;
    }
    return {Lattice{from.x - 1, from.y}, Lattice{from.x, from.y}};
}

JoinEnd end_at(const Join& join, Lattice at, Way facing) {
    if (join.width == 1) {
        // The side of the floor square that the join leaves it through.
        const Point c = centre(at);
        const Point mid{c.x + dx_of(facing) * 0.5, c.y + dy_of(facing) * 0.5};
        const bool across = facing == Way::north || facing == Way::south;
        const dlev::Segment span = across
                                       ? dlev::Segment{{mid.x - 0.5, mid.y}, {mid.x + 0.5, mid.y}}
                                       : dlev::Segment{{mid.x, mid.y - 0.5}, {mid.x, mid.y + 0.5}};
        return {at, facing, span};
    }
    Lattice floor{at.x - 1, at.y - 1};
    if (facing == Way::north) floor.y = at.y;
    if (facing == Way::west) floor.x = at.x;
    return {floor, facing, doorway_at(at, facing)};
}

} // namespace

int Join::length() const {
    int length = 0;
    for (std::size_t k = 1; k < line.size(); ++k)
        length += std::abs(line[k].x - line[k - 1].x) + std::abs(line[k].y - line[k - 1].y);
    // A narrow join's line runs from floor square to floor square.
    return width == 1 ? std::max(length - 1, 0) : length;
}

bool Join::doorway_only() const {
    return length() == 0 || (width == 1 && length() == 1 && !wades);
}

std::array<JoinEnd, 2> Join::ends() const {
    return {end_at(*this, line.front(), leaves), end_at(*this, line.back(), enters)};
}

std::vector<Lattice> join_squares(const Join& join) {
    std::set<std::pair<int, int>> seen;
    std::vector<Lattice> squares;
    auto take = [&](Lattice s) {
        if (seen.insert({s.y, s.x}).second) squares.push_back(s);
    };
    for (std::size_t k = 1; k < join.line.size(); ++k) {
        const Lattice a = join.line[k - 1];
        const Lattice b = join.line[k];
        if (a == b) continue;
        const Way way = way_from(a, b);
        if (join.width == 1) {
            // Every square of the line but the floor squares at its ends.
            for (Lattice p = k == 1 ? moved(a, way) : a; !(p == b); p = moved(p, way))
                take(p);
            if (k + 1 < join.line.size()) take(b);
            continue;
        }
        for (Lattice p = a; !(p == b); p = moved(p, way)) {
            for (Lattice s : beside(p, way))
                take(s);
            // A point within the line takes all four squares around it, so a bend is square.
            if (!(p == join.line.front()))
                for (Lattice s : squares_around(p))
                    take(s);
        }
    }
    return squares;
}

JoinPlan plan_joins(const LevelMap& map) {
    JoinPlan plan;
    plan.regions = find_regions(map);
    plan.terrain = make_terrain(map, plan.regions);
    plan.entrance = find_entrance(map, plan.regions, plan.terrain);
    const int count = plan.regions.count;
    if (count < 2) return plan;

    // Prim's tree from the entrance's region: each step joins the region nearest the tree, so
    // the joins come numbered from the entrance outwards.
    Reach wide(plan.terrain, count, false);
    const int root = plan.entrance ? plan.entrance->region : 0;
    std::vector<bool> joined(static_cast<std::size_t>(count), false);
    std::vector<Cost> nearest(static_cast<std::size_t>(count));
    std::vector<int> through(static_cast<std::size_t>(count), -1);
    // Where no join as wide as the map's passages reaches the tree through the rock: one square
    // wide through the rock, then the two wading. Made when first needed.
    Terrain wading;
    std::vector<Reach> further;
    int last = root;
    joined[static_cast<std::size_t>(root)] = true;
    for (int round = 1; round < count; ++round) {
        int next = -1;
        for (int v = 0; v < count; ++v) {
            const auto at = static_cast<std::size_t>(v);
            if (joined[at]) continue;
            const Cost cost = wide.cost(last, v);
            if (cost < nearest[at]) {
                nearest[at] = cost;
                through[at] = last;
            }
            if (!nearest[at].none() &&
                (next < 0 || nearest[at] < nearest[static_cast<std::size_t>(next)]))
                next = v;
        }
        std::optional<Route> route;
        if (next >= 0) {
            const int from = through[static_cast<std::size_t>(next)];
            route = wide.route(from, next, from);
        } else {
            if (further.empty()) {
                wading = make_terrain(map, plan.regions, true);
                further.emplace_back(plan.terrain, count, true);
                further.emplace_back(wading, count, false);
                further.emplace_back(wading, count, true);
            }
            Further found = join_further(further, joined);
            if (found.to < 0) break;
            next = found.to;
            through[static_cast<std::size_t>(next)] = found.from;
            route = std::move(found.route);
        }
        joined[static_cast<std::size_t>(next)] = true;
        last = next;
        if (!route || route->line.empty()) {
            plan.unjoined.push_back(next);
            continue;
        }
        Join join =
            join_of(std::move(*route), through[static_cast<std::size_t>(next)], next, plan.terrain);
        join.number = static_cast<int>(plan.joins.size()) + 1;
        plan.joins.push_back(std::move(join));
    }
    for (int v = 0; v < count; ++v)
        if (!joined[static_cast<std::size_t>(v)]) plan.unjoined.push_back(v);
    std::sort(plan.unjoined.begin(), plan.unjoined.end());
    return plan;
}

} // namespace sheet
