// SPDX-License-Identifier: MIT
#include "sheet/plan/joins.hpp"

#include "sheet/plan/entrance.hpp"
#include "sheet/plan/routes.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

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

struct Weights {
    int count;
    std::vector<std::optional<Route>> straight;
    std::vector<std::vector<int>> any; // by region, computed when first asked

    const std::optional<Route>& route(int a, int b) const {
        return straight[static_cast<std::size_t>(std::min(a, b) * count + std::max(a, b))];
    }
    Cost cost(const Terrain& t, int a, int b) {
        if (const std::optional<Route>& r = route(a, b)) return {r->length, r->bends};
        std::vector<int>& from = any[static_cast<std::size_t>(a)];
        if (from.empty()) from = rock_distances(t, count, a);
        const int length = from[static_cast<std::size_t>(b)];
        return length < 0 ? Cost{} : Cost{length, MANY_BENDS};
    }
};

std::optional<Join> join_of(const Terrain& t, const Weights& weights, int from, int to) {
    std::optional<Route> route = weights.route(from, to);
    if (!route)
        route = shortest_route(t, from, to);
    else if (from > to)
        route = reversed(std::move(*route));
    if (!route || route->line.empty()) return std::nullopt;
    Join join;
    join.from = from;
    join.to = to;
    join.line = std::move(route->line);
    join.leaves = route->leaves;
    join.enters = route->enters;
    return join;
}

} // namespace

int Join::length() const {
    int length = 0;
    for (std::size_t k = 1; k < line.size(); ++k)
        length += std::abs(line[k].x - line[k - 1].x) + std::abs(line[k].y - line[k - 1].y);
    return length;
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
    Weights weights{count, straight_routes(plan.terrain, count),
                    std::vector<std::vector<int>>(static_cast<std::size_t>(count))};
    const int root = plan.entrance ? plan.entrance->region : 0;
    std::vector<bool> joined(static_cast<std::size_t>(count), false);
    std::vector<Cost> nearest(static_cast<std::size_t>(count));
    std::vector<int> through(static_cast<std::size_t>(count), -1);
    int last = root;
    joined[static_cast<std::size_t>(root)] = true;
    for (int round = 1; round < count; ++round) {
        int next = -1;
        for (int v = 0; v < count; ++v) {
            const auto at = static_cast<std::size_t>(v);
            if (joined[at]) continue;
            const Cost cost = weights.cost(plan.terrain, last, v);
            if (cost < nearest[at]) {
                nearest[at] = cost;
                through[at] = last;
            }
            if (!nearest[at].none() &&
                (next < 0 || nearest[at] < nearest[static_cast<std::size_t>(next)]))
                next = v;
        }
        if (next < 0) break;
        joined[static_cast<std::size_t>(next)] = true;
        last = next;
        std::optional<Join> join =
            join_of(plan.terrain, weights, through[static_cast<std::size_t>(next)], next);
        if (!join) {
            plan.unjoined.push_back(next);
            continue;
        }
        join->number = static_cast<int>(plan.joins.size()) + 1;
        plan.joins.push_back(std::move(*join));
    }
    for (int v = 0; v < count; ++v)
        if (!joined[static_cast<std::size_t>(v)]) plan.unjoined.push_back(v);
    std::sort(plan.unjoined.begin(), plan.unjoined.end());
    return plan;
}

} // namespace sheet
