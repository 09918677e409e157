// SPDX-License-Identifier: MIT
// Joins one square wide, on terrains drawn square by square: which route the narrow search
// takes between two regions (straight or bent once before shorter with more bends; never
// through a bar, a slanting wall or, unless it wades, water), and the floor, walls and doorways
// such a join is drawn with.
#include "sheet/plan/join_shape.hpp"
#include "sheet/plan/narrow.hpp"
#include "support/sight.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using sheet::Ground;
using sheet::Lattice;
using sheet::Route;
using sheet::Terrain;
using sheet::Way;

// A terrain from rows of squares: 'A' and 'B' the floor of regions 0 and 1, '.' rock, '#' a
// square a slanting wall cuts, '~' water. A bar runs along each side given.
struct BarSide {
    int x, y;
    Way side;
};

Terrain terrain_of(const std::vector<std::string>& rows, bool wading,
                   const std::vector<BarSide>& bars = {}) {
    Terrain t;
    t.wading = wading;
    t.height = static_cast<int>(rows.size());
    t.width = static_cast<int>(rows[0].size());
    t.area.assign(2, 0);
    for (int y = 0; y < t.height; ++y) {
        for (char c : rows[static_cast<std::size_t>(y)]) {
            const int region = c == 'A' ? 0 : c == 'B' ? 1 : -1;
            t.ground.push_back(region >= 0 ? Ground::floor
                               : c == '#'  ? Ground::cut
                               : c == '~'  ? Ground::water
                                           : Ground::rock);
            t.region.push_back(region);
            if (region >= 0) ++t.area[static_cast<std::size_t>(region)];
        }
    }
    t.bars.width = t.width;
    t.bars.across.assign(static_cast<std::size_t>(t.width * (t.height + 1)), false);
    t.bars.down.assign(static_cast<std::size_t>((t.width + 1) * t.height), false);
    for (const BarSide& bar : bars) {
        const int x = bar.x + (bar.side == Way::east ? 1 : 0);
        const int y = bar.y + (bar.side == Way::south ? 1 : 0);
        if (bar.side == Way::north || bar.side == Way::south)
            t.bars.across[static_cast<std::size_t>(y * t.width + x)] = true;
        else
            t.bars.down[static_cast<std::size_t>(y * (t.width + 1) + x)] = true;
    }
    return t;
}

std::optional<Route> narrow_a_to_b(const Terrain& t) {
    return sheet::narrow_routes(t, 2, 0)[1];
}

// Round the corner at the foot: one bend in ten squares, where eight with three bends would
// do; with the foot closed, the eight.
const std::vector<std::string> BENDS = {
    "A######", ".....##", ".###.##", ".###..B", ".#####B", "......B",
};

TEST(sheet_narrow, TheSearchTakesTheShortestStraightOrOnceBentRouteElseTheShortest) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool wading;
        std::vector<BarSide> bars;
        int length; // -1: no route
        int bends;
    };
    std::vector<std::string> closed = BENDS;
    closed[5][3] = '#';
    const Case cases[] = {
        {"floor beside floor", {"AB"}, false, {}, 0, 0},
        {"a square of rock between", {"A.B"}, false, {}, 1, 0},
        {"a bar on the far side", {"A.B"}, false, {{2, 0, Way::west}}, -1, 0},
        {"a bar between the floors", {"AB"}, false, {{0, 0, Way::east}}, -1, 0},
        {"a slanting wall between", {"A#B"}, false, {}, -1, 0},
        {"water between", {"A~B"}, false, {}, -1, 0},
        {"water between, wading", {"A~B"}, true, {}, 1, 0},
        {"bent once before shorter", BENDS, false, {}, 10, 1},
        {"only with more bends", closed, false, {}, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Route> route = narrow_a_to_b(terrain_of(c.rows, c.wading, c.bars));
        ASSERT_EQ(route.has_value(), c.length >= 0);
        if (!route) continue;
        EXPECT_EQ(route->width, 1);
        EXPECT_EQ(route->length, c.length);
        EXPECT_EQ(route->bends, c.bends);
        EXPECT_EQ(route->line.size(), static_cast<std::size_t>(c.bends + 2));
        EXPECT_EQ(route->line.front(), (Lattice{0, 0})) << "from A's floor";
    }
}

// The bent-once route round the foot, drawn: its floor is the squares it takes and no other,
// walled where rock or a slanting wall lies beside it, open onto each region through a doorway
// a square wide on the side it leaves the floor by.
TEST(sheet_narrow, ANarrowJoinIsDrawnOverItsSquaresWithADoorwayAtEachEnd) {
    sheet::JoinPlan plan;
    plan.terrain = terrain_of(BENDS, false);
    const std::optional<Route> route = narrow_a_to_b(plan.terrain);
    ASSERT_TRUE(route);
    sheet::Join join;
    join.number = 1;
    join.from = 0;
    join.to = 1;
    join.line = route->line;
    join.leaves = route->leaves;
    join.enters = route->enters;
    join.width = 1;
    plan.joins.push_back(join);
    EXPECT_EQ(join.length(), 10);
    EXPECT_EQ(join.leaves, Way::south);
    EXPECT_EQ(join.enters, Way::west);

    std::set<std::pair<int, int>> taken;
    for (Lattice s : sheet::join_squares(join))
        taken.insert({s.x, s.y});
    EXPECT_EQ(taken.size(), 10u);
    for (auto [x, y] : taken)
        EXPECT_EQ(plan.terrain.at(x, y), Ground::rock) << "(" << x << ", " << y << ")";

    const sheet::JoinShape shape = sheet::shape_joins(plan);
    ASSERT_EQ(shape.floors.size(), 1u);
    std::vector<sight::P> outline;
    for (sheet::Point p : shape.floors[0])
        outline.push_back({p.x, p.y});
    for (int y = 0; y < plan.terrain.height; ++y)
        for (int x = 0; x < plan.terrain.width; ++x)
            EXPECT_EQ(sight::inside({x + 0.5, y + 0.5}, outline), taken.count({x, y}) == 1)
                << "(" << x << ", " << y << ")";

    // Walls, unit by unit: along every side between the join's squares and what is not floor,
    // and nowhere else.
    auto joins_edge = [&](std::pair<int, int> one, std::pair<int, int> other) {
        return taken.count(one) != taken.count(other) &&
               plan.terrain.at(taken.count(one) ? other.first : one.first,
                               taken.count(one) ? other.second : one.second) != Ground::floor;
    };
    int edges = 0;
    for (auto [x, y] : taken)
        for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
            edges += joins_edge({x, y}, {nx, ny});
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> walled;
    for (const sheet::Polyline& wall : shape.walls) {
        for (std::size_t k = 1; k < wall.size(); ++k) {
            const sheet::Point a = wall[k - 1];
            const sheet::Point b = wall[k];
            ASSERT_TRUE(a.x == b.x || a.y == b.y);
            const auto x0 = static_cast<int>(std::min(a.x, b.x));
            const auto x1 = static_cast<int>(std::max(a.x, b.x));
            const auto y0 = static_cast<int>(std::min(a.y, b.y));
            const auto y1 = static_cast<int>(std::max(a.y, b.y));
            for (int x = x0; x < x1; ++x) {
                EXPECT_TRUE(joins_edge({x, y0 - 1}, {x, y0}))
                    << "a wall at (" << x << ", " << y0 << ")";
                walled.insert({{x, y0 - 1}, {x, y0}});
            }
            for (int y = y0; y < y1; ++y) {
                EXPECT_TRUE(joins_edge({x0 - 1, y}, {x0, y}))
                    << "a wall at (" << x0 << ", " << y << ")";
                walled.insert({{x0 - 1, y}, {x0, y}});
            }
        }
    }
    EXPECT_EQ(static_cast<int>(walled.size()), edges);
    const sheet::Segment expected[] = {{{0, 1}, {1, 1}}, {{6, 5}, {6, 6}}};
    ASSERT_EQ(shape.doorways.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(shape.doorways[k].a, expected[k].a) << k;
        EXPECT_EQ(shape.doorways[k].b, expected[k].b) << k;
    }
}

} // namespace
