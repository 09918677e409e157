// SPDX-License-Identifier: MIT
// The joins on small maps: where they run, what they never cross, how they are numbered, and
// the entrance; each room's exits; and the fixtures' levels, joined and opened, walked from the
// entrance to every floor square and never past a wall.
#include "open_walk.hpp"
#include "sheet/draw/guide.hpp"
#include "sheet/plan/narrow.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/plan/routes.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"

#include <gtest/gtest.h>
#include <set>

namespace {

using sheet::Ground;
using sheet::Join;
using sheet::JoinPlan;
using sheet::Lattice;
using sheet::Way;
using sheet_test::Grid;
using sheet_test::grid_of;

sheet::Level level_of(Grid grid) {
    const int rooms = sheet_test::number_rooms(grid);
    return sheet::read_level(sheet_test::map_text(grid) +
                                 sheet_test::on_disk(sheet_test::module_text(rooms)),
                             "joins.mod");
}

// The squares a join takes: those around every point of its middle line but its ends, and those
// beside each of its steps. A narrow join's line runs through the middles of the squares it
// takes, from the floor square at one end to the floor square at the other.
std::set<std::pair<int, int>> squares_of(const Join& join) {
    std::set<std::pair<int, int>> squares;
    if (join.width == 1) {
        for (std::size_t k = 1; k < join.line.size(); ++k) {
            const Lattice a = join.line[k - 1];
            const Lattice b = join.line[k];
            const int dx = (b.x > a.x) - (b.x < a.x);
            const int dy = (b.y > a.y) - (b.y < a.y);
            for (Lattice p = a; !(p == b); p = {p.x + dx, p.y + dy})
                squares.insert({p.x, p.y});
        }
        squares.erase({join.line.front().x, join.line.front().y});
        return squares;
    }
    for (std::size_t k = 1; k < join.line.size(); ++k) {
        const Lattice a = join.line[k - 1];
        const Lattice b = join.line[k];
        const int dx = (b.x > a.x) - (b.x < a.x);
        const int dy = (b.y > a.y) - (b.y < a.y);
        for (Lattice p = a; !(p == b); p = {p.x + dx, p.y + dy}) {
            const Lattice next{p.x + dx, p.y + dy};
            // The two squares on either side of the step from p to next.
            const int x = std::min(p.x, next.x);
            const int y = std::min(p.y, next.y);
            if (dy == 0) {
                squares.insert({x, y - 1});
                squares.insert({x, y});
            } else {
                squares.insert({x - 1, y});
                squares.insert({x, y});
            }
            if (!(p == join.line.front()))
                for (Lattice s : sheet::squares_around(p))
                    squares.insert({s.x, s.y});
        }
    }
    return squares;
}

// Rock only, and water only for a join that wades.
void expect_through_rock(const JoinPlan& plan) {
    for (const Join& join : plan.joins)
        for (auto [x, y] : squares_of(join)) {
            const Ground ground = plan.terrain.at(x, y);
            EXPECT_TRUE(ground == Ground::rock || (join.wades && ground == Ground::water))
                << "J" << join.number << " takes the square (" << x << ", " << y << ")";
        }
}

TEST(sheet_joins, TwoRoomsSideBySideGetOneShortStraightJoin) {
    Grid grid = grid_of(8);
    grid.at(3, 2) = {8};
    grid.at(3, 4) = {8};
    const JoinPlan plan = sheet::plan_joins(level_of(grid).map);
    EXPECT_EQ(plan.regions.count, 2);
    ASSERT_EQ(plan.joins.size(), 1u);
    const Join& join = plan.joins[0];
    EXPECT_EQ(join.number, 1);
    EXPECT_EQ(join.length(), 8);
    ASSERT_EQ(join.line.size(), 2u) << "a straight join has no bend";
    // From the east wall of the one to the west wall of the other, level with their middles.
    EXPECT_EQ(std::min(join.line[0].x, join.line[1].x), 16);
    EXPECT_EQ(std::max(join.line[0].x, join.line[1].x), 24);
    EXPECT_EQ(join.line[0].y, join.line[1].y);
    EXPECT_GE(join.line[0].y, 19);
    EXPECT_LE(join.line[0].y, 21);
    EXPECT_TRUE(plan.unjoined.empty());
    expect_through_rock(plan);
}

TEST(sheet_joins, ARegionEnclosedByAnotherIsJoinedToItAlone) {
    Grid grid = grid_of(8);
    // A ring of passages around a room, and another room outside it.
    grid.at(3, 2) = {21};
    grid.at(3, 3) = {9};
    grid.at(3, 4) = {9};
    grid.at(3, 5) = {20};
    grid.at(4, 2) = {10};
    grid.at(4, 5) = {10};
    grid.at(5, 2) = {18};
    grid.at(5, 3) = {9};
    grid.at(5, 4) = {9};
    grid.at(5, 5) = {19};
    grid.at(4, 3) = {8};
    grid.at(4, 8) = {8};
    const sheet::Level level = level_of(grid);
    const JoinPlan plan = sheet::plan_joins(level.map);
    ASSERT_EQ(plan.regions.count, 3);
    const int ring = plan.regions.at(3, 2);
    const int inside = plan.regions.at(4, 3);
    const int outside = plan.regions.at(4, 8);
    ASSERT_EQ(plan.joins.size(), 2u);
    for (const Join& join : plan.joins) {
        const std::set<int> ends{join.from, join.to};
        EXPECT_TRUE(ends.count(ring)) << "J" << join.number << " passes the ring by";
        EXPECT_FALSE(ends.count(inside) && ends.count(outside));
    }
    expect_through_rock(plan);
}

TEST(sheet_joins, WaterAndBarsBlockAJoin) {
    {
        SCOPED_TRACE("water between two rooms");
        Grid grid = grid_of(8);
        grid.at(3, 2) = {8};
        grid.at(3, 3) = {37};
        grid.at(3, 4) = {8};
        const JoinPlan plan = sheet::plan_joins(level_of(grid).map);
        ASSERT_EQ(plan.joins.size(), 1u);
        EXPECT_GT(plan.joins[0].line.size(), 2u) << "the join goes round the water";
        for (auto [x, y] : squares_of(plan.joins[0]))
            EXPECT_FALSE(x >= 16 && x < 24 && y >= 16 && y < 24)
                << "the join crosses the water's tile at (" << x << ", " << y << ")";
        expect_through_rock(plan);
    }
    {
        SCOPED_TRACE("a bar facing a room below it");
        Grid grid = grid_of(8);
        grid.at(3, 3) = {24};
        grid.at(5, 3) = {8};
        const sheet::Level level = level_of(grid);
        const JoinPlan plan = sheet::plan_joins(level.map);
        ASSERT_EQ(plan.joins.size(), 1u);
        const sheet::Plan drawn =
            sheet::make_plan(level, sheet::Copy{false, false, sheet::JoinMode::suggest}, plan);
        ASSERT_EQ(drawn.bars.size(), 1u);
        const sheet::Segment bar = drawn.bars[0];
        for (const sheet::Segment& doorway : drawn.suggested.doorways) {
            const bool on_bar_line = doorway.a.y == bar.a.y && doorway.b.y == bar.a.y;
            const double from =
                std::max(std::min(doorway.a.x, doorway.b.x), std::min(bar.a.x, bar.b.x));
            const double to =
                std::min(std::max(doorway.a.x, doorway.b.x), std::max(bar.a.x, bar.b.x));
            EXPECT_FALSE(on_bar_line && to > from) << "a doorway through the bar";
        }
        expect_through_rock(plan);
    }
}

// Regions that no join as wide as the map's passages can reach through the rock: a chamber
// between two pools, wedged between two rooms with a square of rock on either side, gets a
// doorway one square wide through the thin wall; one that the water walls in on three sides and
// the map's foot on the fourth gets a join across the water. Either way the map is one dungeon
// when its joins are opened, and the key tells the join for what it is.
TEST(sheet_joins, ARegionTheRockLeavesNoRoomForIsJoinedNarrowOrAcrossTheWater) {
    struct Tile {
        int row, col, tile;
    };
    struct Case {
        const char* name;
        std::vector<Tile> tiles;
        Tile chamber;
        int width;
        bool wades;
        const char* told;
    };
    const Case cases[] = {
        {"a chamber wedged between two rooms",
         {{3, 5, 37}, {5, 5, 37}, {4, 4, 11}, {4, 6, 11}},
         {4, 5, 30},
         1,
         false,
         "a doorway through the wall between them"},
        {"a chamber walled in by water and the map's foot",
         {{7, 11, 37}, {8, 10, 37}, {8, 12, 37}, {3, 3, 8}},
         {8, 11, 30},
         2,
         true,
         "across water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = grid_of(8);
        for (const Tile& t : c.tiles)
            grid.at(t.row, t.col) = {t.tile};
        grid.at(c.chamber.row, c.chamber.col) = {c.chamber.tile};
        const sheet::Level level = level_of(grid);
        const JoinPlan plan = sheet::plan_joins(level.map);
        EXPECT_TRUE(plan.unjoined.empty());
        const int chamber = plan.regions.at(c.chamber.row, c.chamber.col);
        const auto join = std::find_if(plan.joins.begin(), plan.joins.end(), [&](const Join& j) {
            return j.from == chamber || j.to == chamber;
        });
        ASSERT_NE(join, plan.joins.end());
        EXPECT_EQ(join->width, c.width);
        EXPECT_EQ(join->wades, c.wades);
        expect_through_rock(plan);

        const sheet::Guide guide = sheet::make_guide(level, plan);
        const sheet::JoinEntry& entry = guide.joins[static_cast<std::size_t>(join->number - 1)];
        EXPECT_NE(sheet::join_text(entry).find(c.told), std::string::npos)
            << sheet::join_text(entry);

        const sheet::Plan open =
            sheet::make_plan(level, sheet::Copy{false, false, sheet::JoinMode::open}, plan);
        const sheet_test::Walked walked = sheet_test::walk_open_plan(open);
        ASSERT_TRUE(walked.started);
        EXPECT_EQ(walked.unreached, 0) << "(" << walked.first_unreached.x << ", "
                                       << walked.first_unreached.y << ") is not reached";
        EXPECT_EQ(walked.strayed, 0) << "(" << walked.first_strayed.x << ", "
                                     << walked.first_strayed.y << ") is reached off the floor";
    }
}

// Two chambers on the same side of one room are told apart by their map cells.
TEST(sheet_joins, AJoinsEndsThatReadAlikeAreToldByTheirCells) {
    sheet::JoinEntry join;
    join.number = 2;
    join.from = {0, true, 42, sheet::Compass::north, 3, 10};
    join.to = {0, true, 42, sheet::Compass::north, 5, 12};
    join.length = 4;
    EXPECT_EQ(sheet::join_text(join),
              "J2: from the chamber north of room 42 (map row 3, column 10) to the chamber north "
              "of room 42 (map row 5, column 12), 4 squares");
    join.to.toward = sheet::Compass::east;
    EXPECT_EQ(sheet::join_text(join),
              "J2: from the chamber north of room 42 to the chamber east of room 42, 4 squares");
}

// The key's "Joins" paragraph of the guide, with the joins suggested.
std::string joins_paragraph(const sheet::Level& level, const sheet::Guide& guide) {
    for (const auto& [label, text] :
         sheet::guide_paragraphs(level, guide, sheet::JoinMode::suggest))
        if (label == "Joins") return text;
    return "";
}

// The key's paragraph on the joins owns up to each thing they could not do as the others do.
TEST(sheet_joins, TheKeySaysWhereAJoinIsNarrowWadesOrARegionStaysApart) {
    const sheet::Level level = level_of(grid_of(8));
    struct Case {
        bool narrow;
        bool wades;
        int unjoined;
        const char* told;
    };
    const Case cases[] = {
        {true, false, 0, "a join is one square wide"},
        {false, true, 0, "a join crosses the water"},
        {false, false, 1, "1 region stays apart"},
        {false, false, 2, "2 regions stay apart"},
    };
    for (const Case& c : cases) {
        sheet::Guide guide;
        guide.regions = 4;
        guide.unjoined = c.unjoined;
        sheet::JoinEntry entry;
        entry.number = 1;
        entry.length = 5;
        entry.narrow = c.narrow;
        entry.wades = c.wades;
        guide.joins.push_back(entry);
        const std::string joins = joins_paragraph(level, guide);
        EXPECT_NE(joins.find(c.told), std::string::npos) << joins;
        EXPECT_EQ(joins.find("one square wide") != std::string::npos, c.narrow) << joins;
        EXPECT_EQ(joins.find("crosses the water") != std::string::npos, c.wades) << joins;
        EXPECT_EQ(joins.find("apart") != std::string::npos, c.unjoined > 0) << joins;
    }
}

// The paragraph counts the joins as what they are: passages through the rock, or doorways
// alone through a wall two regions share.
TEST(sheet_joins, TheKeyCountsPassagesAndDoorwaysApart) {
    const sheet::Level level = level_of(grid_of(8));
    struct Case {
        int passages;
        int doorways;
        const char* told;
    };
    const Case cases[] = {
        {1, 0, "This passage through the rock joins them"},
        {0, 1, "This doorway through a wall joins them"},
        {3, 0, "These 3 passages through the rock join them"},
        {0, 2, "These 2 doorways through a wall join them"},
        {1, 2,
         "These 3 joins, 1 passage through the rock and 2 doorways through a wall, join them"},
    };
    for (const Case& c : cases) {
        sheet::Guide guide;
        guide.regions = c.passages + c.doorways + 1;
        for (int k = 0; k < c.passages + c.doorways; ++k) {
            sheet::JoinEntry entry;
            entry.number = k + 1;
            entry.doorway = k >= c.passages;
            guide.joins.push_back(entry);
        }
        const std::string joins = joins_paragraph(level, guide);
        EXPECT_NE(joins.find(c.told), std::string::npos) << joins;
    }
}

TEST(sheet_joins, AMapThatIsOneRegionGetsNoJoin) {
    Grid doors = grid_of(8);
    doors.at(2, 1) = {13};
    doors.at(2, 2) = {12};
    Grid rock = grid_of(16);
    for (const Grid& grid : {doors, rock}) {
        const JoinPlan plan = sheet::plan_joins(level_of(grid).map);
        EXPECT_LE(plan.regions.count, 1);
        EXPECT_TRUE(plan.joins.empty());
        EXPECT_EQ(plan.entrance.has_value(), plan.regions.count == 1);
    }
}

TEST(sheet_joins, TheEntranceIsTheLargestRegionsPassageEndNearestTheEdge) {
    Grid grid = grid_of(16);
    // A passage down the map, a bar at each end: the lower one lies three squares from the foot.
    grid.at(10, 5) = {25};
    for (int r = 11; r <= 15; ++r)
        grid.at(r, 5) = {10};
    grid.at(16, 5) = {24};
    grid.at(3, 12) = {8}; // a room, smaller
    const JoinPlan plan = sheet::plan_joins(level_of(grid).map);
    ASSERT_TRUE(plan.entrance.has_value());
    EXPECT_EQ(plan.entrance->region, plan.regions.at(12, 5));
    EXPECT_EQ(plan.entrance->at, (dlev::Point{36, 125}));
    EXPECT_EQ(plan.entrance->facing, Way::south);
    EXPECT_EQ(plan.entrance->kind, sheet::EndKind::bar);
    ASSERT_EQ(plan.joins.size(), 1u);
    EXPECT_EQ(plan.joins[0].from, plan.entrance->region);
}

TEST(sheet_joins, EveryRoomListsItsExitsBySide) {
    Grid grid = grid_of(8);
    grid.at(2, 3) = {10};
    grid.at(3, 3) = {8};
    grid.at(4, 3) = {10};
    grid.at(3, 4) = {12, 0, true}; // its door on the west, secret
    grid.at(3, 10) = {8};          // a room with rock all round: only a join reaches it
    const sheet::Level level = level_of(grid);
    const JoinPlan joins = sheet::plan_joins(level.map);
    const sheet::Guide guide = sheet::make_guide(level, joins);
    using sheet::ExitKind;
    struct Want {
        Way way;
        ExitKind kind;
    };
    auto exits = [&](int room) {
        std::vector<Want> out;
        for (const sheet::Exit& e : guide.exits_of(room)->exits)
            out.push_back({e.way, e.kind});
        return out;
    };
    ASSERT_NE(guide.exits_of(1), nullptr);
    const std::vector<Want> first = exits(1);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0].way, Way::north);
    EXPECT_EQ(first[0].kind, ExitKind::door);
    EXPECT_EQ(first[1].way, Way::east);
    EXPECT_EQ(first[1].kind, ExitKind::door_secret_beyond);
    EXPECT_EQ(first[2].way, Way::south);
    EXPECT_EQ(first[2].kind, ExitKind::door);
    const std::vector<Want> second = exits(2);
    ASSERT_GE(second.size(), 1u);
    EXPECT_EQ(second.back().way, Way::west) << "west comes last";
    EXPECT_EQ(second.back().kind, ExitKind::secret_door);
    const sheet::RoomExits* alone = guide.exits_of(3);
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->only_joins());
    EXPECT_FALSE(guide.exits_of(1)->only_joins());
    ASSERT_EQ(guide.joins.size(), 1u);
    EXPECT_TRUE(guide.joins[0].to.room == 3 || guide.joins[0].from.room == 3);
}

JoinPlan fixture_joins(const std::string& name) {
    return sheet::plan_joins(sheet::read_level(sheet_test::fixture(name), name).map);
}

class FixtureJoins : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureJoins, OneTreeFromTheEntranceOutwardsThroughRockAndTheSameEveryTime) {
    const JoinPlan plan = fixture_joins(GetParam());
    ASSERT_GT(plan.regions.count, 1);
    ASSERT_TRUE(plan.entrance.has_value());
    EXPECT_EQ(plan.joins.size() + plan.unjoined.size() + 1,
              static_cast<std::size_t>(plan.regions.count));
    const int count = plan.regions.count;
    const std::vector<std::optional<sheet::Route>> straight =
        sheet::straight_routes(plan.terrain, count);
    std::set<int> reached{plan.entrance->region};
    for (const Join& join : plan.joins) {
        EXPECT_EQ(join.number, static_cast<int>(reached.size()));
        EXPECT_TRUE(reached.count(join.from))
            << "J" << join.number << " starts beyond the joins before it";
        EXPECT_TRUE(reached.insert(join.to).second)
            << "J" << join.number << " joins a region twice";
        // Bending more than once only where no passage runs straight or bends once.
        if (join.line.size() > 3 && join.width == 2 && !join.wades) {
            EXPECT_FALSE(straight[static_cast<std::size_t>(std::min(join.from, join.to) * count +
                                                           std::max(join.from, join.to))])
                << "J" << join.number << " bends more than once";
        }
        // Narrow only where no join as wide as the map's passages reaches the region from the
        // tree through the rock; wading only where no join through the rock reaches it at all.
        if (join.width == 2 && !join.wades) continue;
        const std::vector<int> wide = sheet::rock_distances(plan.terrain, count, join.to);
        const std::vector<std::optional<sheet::Route>> narrow =
            sheet::narrow_routes(plan.terrain, count, join.to);
        for (int before : reached) {
            if (before == join.to) continue;
            const auto at = static_cast<std::size_t>(before);
            EXPECT_LT(wide[at], 0) << "J" << join.number << " could be as wide as the map's";
            if (join.wades) {
                EXPECT_FALSE(narrow[at]) << "J" << join.number << " could keep to the rock";
            }
        }
    }
    expect_through_rock(plan);

    const JoinPlan again = fixture_joins(GetParam());
    ASSERT_EQ(again.joins.size(), plan.joins.size());
    for (std::size_t k = 0; k < plan.joins.size(); ++k) {
        EXPECT_EQ(again.joins[k].line, plan.joins[k].line);
        EXPECT_EQ(again.joins[k].from, plan.joins[k].from);
        EXPECT_EQ(again.joins[k].to, plan.joins[k].to);
    }
}

TEST_P(FixtureJoins, OpenedTheJoinsLetAWalkFromTheEntranceReachEveryFloorAndNothingElse) {
    const sheet::Level level = sheet::read_level(sheet_test::fixture(GetParam()), GetParam());
    const JoinPlan joins = sheet::plan_joins(level.map);
    ASSERT_TRUE(joins.unjoined.empty());
    const sheet::Plan plan =
        sheet::make_plan(level, sheet::Copy{false, false, sheet::JoinMode::open}, joins);
    const sheet_test::Walked walked = sheet_test::walk_open_plan(plan);
    ASSERT_TRUE(walked.started);
    EXPECT_EQ(walked.unreached, 0) << "(" << walked.first_unreached.x << ", "
                                   << walked.first_unreached.y << ") is floor but not reached";
    EXPECT_EQ(walked.strayed, 0) << "(" << walked.first_strayed.x << ", " << walked.first_strayed.y
                                 << ") is not floor but reached";
    EXPECT_GT(walked.floor, 1000);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureJoins,
                         ::testing::Values(std::string("small.mod"), std::string("large.mod"),
                                           std::string("unreached_small.mod")),
                         [](const auto& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
