// SPDX-License-Identifier: MIT
// The plan of a level: how cells meet (one door where two rooms share it, a wall across a mouth
// that leads nowhere, secret doors kept from the players), and the fixtures' plans walked and
// looked through as a player on a tabletop would.
#include "dlev/shapes.hpp"
#include "open_walk.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"
#include "support/sight.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using sheet::Plan;
using sheet_test::Grid;
using sheet_test::grid_of;
using sheet_test::map_text;
using sheet_test::module_text;
using sheet_test::number_rooms;
using sheet_test::on_disk;

// Numbering has to come before map_text, since the map's text shows the room numbers, and its
// count sets how many rooms the module describes. The grid is a copy, so a test can go on using
// its own.
sheet::Level level_of(Grid grid) {
    int rooms = number_rooms(grid);
    return sheet::read_level(map_text(grid) + on_disk(module_text(rooms)), "test.mod");
}

// Coordinates are doubles, so points are matched within a tolerance far below one square and not
// with ==.
bool same(sheet::Point a, sheet::Point b) {
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
}

// A segment has no fixed direction: one stored from b to a is the same span as one from a to b.
bool is_span(const sheet::Segment& s, sheet::Point a, sheet::Point b) {
    return (same(s.a, a) && same(s.b, b)) || (same(s.a, b) && same(s.b, a));
}

// Walls that are exactly the segment a..b (a wall across an opening).
int walls_across(const Plan& plan, sheet::Point a, sheet::Point b) {
    int n = 0;
    // Just two-point walls that end at the opening's corners count. A longer outline that runs
    // past the opening, or turns a corner there, is left out, so the count tells whether the
    // opening itself was closed.
    for (const sheet::Polyline& wall : plan.walls)
        if (wall.size() == 2 && is_span({wall[0], wall[1]}, a, b)) ++n;
    return n;
}

// The secret flag has to match as well as the span, so a secret door is not found when plain doors
// are counted. A test that wants no door at all therefore has to ask twice, once for each flag.
int doors_at(const Plan& plan, sheet::Point a, sheet::Point b, bool secret) {
    int n = 0;
    for (const sheet::Door& door : plan.doors)
        if (door.secret == secret && is_span(door.span, a, b)) ++n;
    return n;
}

TEST(sheet_plan, CellsMeetThroughOneDoorOrAreWalledWhereNothingOpens) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::pair<int, int>, sheet_test::Put>> cells; // (row, col) and tile
        bool players;
        // An opening covers squares 3 to 5 of a cell's side. Cell (2, 1) begins at (0, 8), so its
        // right opening lies on x = 8 from y = 8 + 3 = 11 to 8 + 5 = 13; the foot of cell (8, 1)
        // is y = 64, open from x = 3 to 5.
        sheet::Point a, b; // the boundary's opening, in map squares
        // How the opening ends up: one wall if it is closed, one door or one secret door if it is
        // passed through a door, and three zeros where two cells simply run into each other, as
        // with tile 11 under a passage.
        int walls, doors, secret_doors;
    };
    // Cell (row r, column c) begins at x = 8 (c - 1), y = 8 (r - 1).
    const Case cases[] = {
        {"a room's right door on the next room's left door",
         {{{2, 1}, {13}}, {{2, 2}, {12}}},
         false,
         {8, 11},
         {8, 13},
         0,
         1,
         0},
        {"a passage into rock", {{{2, 1}, {9}}, {{2, 2}, {17}}}, false, {8, 11}, {8, 13}, 1, 0, 0},
        {"a passage off the map's foot", {{{8, 1}, {30}}}, false, {3, 64}, {5, 64}, 1, 0, 0},
        {"a door into water", {{{2, 1}, {13}}, {{2, 2}, {37}}}, false, {8, 11}, {8, 13}, 1, 0, 0},
        {"a passage into a room's door",
         {{{2, 1}, {9}}, {{2, 2}, {12}}},
         false,
         {8, 11},
         {8, 13},
         0,
         1,
         0},
        {"a secret door on a passage",
         {{{2, 1}, {9}}, {{2, 2}, {12, 0, true}}},
         false,
         {8, 11},
         {8, 13},
         0,
         0,
         1},
        {"a secret door in the players' copy",
         {{{2, 1}, {9}}, {{2, 2}, {12, 0, true}}},
         true,
         {8, 11},
         {8, 13},
         1,
         0,
         0},
        {"tile 11's entry under a passage",
         {{{2, 1}, {10}}, {{3, 1}, {11}}},
         false,
         {3, 16},
         {5, 16},
         0,
         0,
         0},
        {"tile 11's secret entry",
         {{{2, 1}, {10}}, {{3, 1}, {11, 0, true}}},
         false,
         {3, 16},
         {5, 16},
         0,
         0,
         1},
        {"a door hidden on one side only is kept from the players",
         {{{2, 1}, {13}}, {{2, 2}, {12, 0, true}}},
         true,
         {8, 11},
         {8, 13},
         1,
         0,
         0},
        {"a door on the map's east edge leads off the map",
         {{{2, 18}, {13}}},
         false,
         {144, 11},
         {144, 13},
         0,
         1,
         0},
        {"a secret door on the east edge",
         {{{2, 18}, {13, 0, true}}},
         false,
         {144, 11},
         {144, 13},
         0,
         0,
         1},
        {"a secret door on the east edge, players' copy",
         {{{2, 18}, {13, 0, true}}},
         true,
         {144, 11},
         {144, 13},
         1,
         0,
         0},
        {"a door on the map's west edge", {{{2, 1}, {12}}}, false, {0, 11}, {0, 13}, 0, 1, 0},
        {"a door on the map's foot", {{{8, 4}, {14}}}, false, {27, 64}, {29, 64}, 0, 1, 0},
        {"a passage off the map's east edge",
         {{{2, 18}, {9}}},
         false,
         {144, 11},
         {144, 13},
         1,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = grid_of(8);
        // Cells that a case does not name keep what grid_of put there, so the one or two tiles
        // placed here are what decides the boundary under test.
        for (const auto& [at, put] : c.cells)
            grid.at(at.first, at.second) = put;
        Plan plan = sheet::make_plan(level_of(grid), c.players);
        // Wall and doors are counted for the same span. In the players' copy a secret door has to
        // turn into a wall: an opening left bare would give the door away, so the case wants 1, 0,
        // 0 there and not three zeros.
        EXPECT_EQ(walls_across(plan, c.a, c.b), c.walls);
        EXPECT_EQ(doors_at(plan, c.a, c.b, false), c.doors);
        EXPECT_EQ(doors_at(plan, c.a, c.b, true), c.secret_doors);
        EXPECT_EQ(plan.players, c.players);
    }
}

// A plain door facing a secret door is both: the door, and the secret door's mark on the side
// it hides from.
TEST(sheet_plan, APlainDoorFacingASecretDoorIsDrawnAsBoth) {
    const struct {
        const char* what;
        std::pair<int, int> plain, secret;
        sheet_test::Put plain_tile, secret_tile;
        // The mark is a point one square from the middle of the door, inside the cell whose tile
        // has the secret door. For the span (8, 11) to (8, 13) the middle is (8, 12): a secret
        // tile to the east gives (9, 12), one to the west (7, 12).
        sheet::Point a, b, mark;
    } cases[] = {
        {"a room's east door on a secret west door",
         {2, 1},
         {2, 2},
         {13},
         {12, 0, true},
         {8, 11},
         {8, 13},
         {9, 12}},
        {"a secret east door on a room's west door",
         {2, 2},
         {2, 1},
         {12},
         {13, 0, true},
         {8, 11},
         {8, 13},
         {7, 12}},
        {"a room's south door on a secret north door",
         {2, 3},
         {3, 3},
         {14},
         {8, 0, true},
         {19, 16},
         {21, 16},
         {20, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = grid_of(8);
        grid.at(c.plain.first, c.plain.second) = c.plain_tile;
        grid.at(c.secret.first, c.secret.second) = c.secret_tile;
        const Plan plan = sheet::make_plan(level_of(grid), false);
        // The pair is stored as one door with its secret flag set. This has to hold before the
        // loop, which would otherwise find no door on the span and pass without checking anything.
        ASSERT_EQ(doors_at(plan, c.a, c.b, true), 1);
        for (const sheet::Door& door : plan.doors) {
            // The room tiles may bring other doors of their own, which say nothing about this
            // pair.
            if (!is_span(door.span, c.a, c.b)) continue;
            EXPECT_TRUE(door.two_faced);
            EXPECT_TRUE(same(door.secret_side, c.mark));
        }
        // The secret flag of a two-faced door must not hide its plain side: the plan has to report
        // both kinds.
        EXPECT_TRUE(plan.has_plain_doors());
        EXPECT_TRUE(plan.has_secret_doors());
    }
}

TEST(sheet_plan, ThePlayersCopyShowsNoStairsAndRoomNumbersOnlyWhenAsked) {
    Grid grid = grid_of(8);
    // Two room tiles give two numbers, so a copy that shows numbers has 2 entries in plan.rooms
    // and one that hides them has 0.
    grid.at(2, 3) = {8};
    grid.at(4, 12) = {38};
    const int rooms = number_rooms(grid);
    std::string module = module_text(rooms);
    // The text goes before the first "This room contains", which puts the stairs into the first
    // entry that has the phrase. The stairs must be in the module for their absence from the
    // players' copy to mean anything.
    module.replace(module.find("This room contains"), 0,
                   "There are stairs in this room leading (to the surface or\nto a level "
                   "below).\n");
    const sheet::Level level = sheet::read_level(map_text(grid) + on_disk(module), "stairs.mod");
    const sheet::JoinPlan none;
    const struct {
        // The first flag makes the players' copy, the second asks for room numbers. The
        // gamemaster's copy has its numbers without asking, which is why its second flag is false
        // and 2 are still expected.
        sheet::Copy copy;
        std::size_t numbers;
        bool stairs;
    } cases[] = {
        {{false, false, sheet::JoinMode::none}, 2, true},
        {{true, false, sheet::JoinMode::none}, 0, false},
        {{true, true, sheet::JoinMode::none}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copy.players ? "players" : "gamemaster") +
                     (c.copy.numbers ? ", --numbers" : ""));
        const Plan plan = sheet::make_plan(level, c.copy, none);
        EXPECT_EQ(plan.rooms.size(), c.numbers);
        // Asking for numbers must not bring the stairs back: the last case has 2 numbers and still
        // no stairs.
        EXPECT_EQ(plan.has_stairs(), c.stairs);
    }
}

TEST(sheet_plan, RoomsCarryTheirNumbersAndStairsFromTheModule) {
    Grid grid = grid_of(8);
    grid.at(2, 3) = {8};
    grid.at(4, 12) = {38};
    int rooms = number_rooms(grid);
    std::string module = module_text(rooms);
    const std::string contents = "This room contains the following:\n        a broken chair\n";
    // The search for the contents starts at the heading of room 2, because room 1 has the same
    // text and would be found first. The stairs then belong to the second room alone.
    std::size_t second = module.find("Room 2");
    module.replace(module.find(contents, second), contents.size(),
                   "There are stairs in this room leading (to the surface or\nto a level "
                   "below).\n\n");
    Plan plan =
        sheet::make_plan(sheet::read_level(map_text(grid) + on_disk(module), "stairs.mod"), false);
    // The entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(plan.rooms.size(), 2u);
    EXPECT_EQ(plan.rooms[0].number, 1);
    // A number stands in the middle of its cell. Column 3 begins at x = 8 * 2 = 16 and row 2 at y
    // = 8, and half a cell adds 4 to each, giving (20, 12). Room 2 in row 4, column 12 comes to
    // (92, 28) the same way.
    EXPECT_TRUE(same(plan.rooms[0].at, {16 + 4, 8 + 4}));
    EXPECT_FALSE(plan.rooms[0].stairs);
    EXPECT_EQ(plan.rooms[1].number, 2);
    EXPECT_TRUE(same(plan.rooms[1].at, {88 + 4, 24 + 4}));
    EXPECT_TRUE(plan.rooms[1].stairs);
    EXPECT_TRUE(plan.has_stairs());
}

// The cells a walk from one cell may reach by the catalogue: across every side where both
// tiles open, except a secret door in the players' copy.
std::set<int> catalogue_component(const sheet::Level& level, int start, bool players) {
    // The catalogue keeps one bit mask for each side, with a bit set for each tile that opens
    // there.
    auto opens = [](int tile, dlev::Side edge) {
        return (dlev::open_at(edge) & dlev::tile_bit(tile)) != 0;
    };
    // A cell marked secret hides one side, the one its tile's shape names. Its other openings stay
    // open to the players.
    auto secret = [](const sheet::Cell& cell, dlev::Side side) {
        return cell.secret && dlev::tile_shape(cell.tile).secret_side == side;
    };
    const sheet::LevelMap& grid = level.map;
    // A cell is entered in seen when it is put on the list and not when it is taken off, so no
    // cell waits there twice and the loop comes to an end.
    std::set<int> seen{start};
    std::vector<int> todo{start};
    while (!todo.empty()) {
        int at = todo.back();
        todo.pop_back();
        // Cells are numbered by row from 0, 18 to a row, while the map counts rows and columns
        // from 1. Cell 20 is row 20 / 18 + 1 = 2, column 20 % 18 + 1 = 3.
        int r = at / 18 + 1;
        int c = at % 18 + 1;
        const sheet::Cell& cell = grid.at(r, c);
        const struct {
            int dr, dc;
            // The side by which the step leaves this cell, and the opposite one by which it enters
            // the next.
            dlev::Side mine, theirs;
        } steps[] = {{-1, 0, dlev::Side::top, dlev::Side::bottom},
                     {1, 0, dlev::Side::bottom, dlev::Side::top},
                     {0, -1, dlev::Side::left, dlev::Side::right},
                     {0, 1, dlev::Side::right, dlev::Side::left}};
        for (const auto& step : steps) {
            int nr = r + step.dr;
            int nc = c + step.dc;
            // Openings on the map's edge lead nowhere in this search, and at() must not be asked
            // for a cell outside the grid.
            if (nr < 1 || nr > grid.rows || nc < 1 || nc > 18) continue;
            const sheet::Cell& next = grid.at(nr, nc);
            // One open side is not enough: a passage that faces rock is walled in the plan.
            if (!opens(cell.tile, step.mine) || !opens(next.tile, step.theirs)) continue;
            // A door hidden from either side is kept from the players, so both cells are asked.
            if (players && (secret(cell, step.mine) || secret(next, step.theirs))) continue;
            int id = (nr - 1) * 18 + (nc - 1);
            if (seen.insert(id).second) todo.push_back(id);
        }
    }
    return seen;
}

// Answers whether a point lies on floor, from the outlines of a plan. Each outline is filed under
// its cell, so a query looks at one outline and not through the whole plan.
struct Floors {
    // The floor outline of each cell that has one, by cell (row-major, from 0).
    std::map<int, std::vector<sight::P>> by_cell;
    explicit Floors(const Plan& plan) {
        for (const sheet::Polyline& floor : plan.floors) {
            // The bounds start inside out, so the first point of an outline sets all four.
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            std::vector<sight::P> outline;
            for (sheet::Point p : floor) {
                outline.push_back({p.x, p.y});
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            // The cell is taken from the middle of the outline's bounding box, since an edge on a
            // cell's border could fall to the neighbour. An outline from (16, 8) to (24, 16) has
            // its middle at (20, 12): row 1, column 2 from 0, so cell 1 * 18 + 2 = 20.
            int cell =
                static_cast<int>((y0 + y1) / 2 / 8) * 18 + static_cast<int>((x0 + x1) / 2 / 8);
            by_cell[cell] = outline;
        }
    }
    // The casts cut off the fraction, which is the right cell for points at or above 0. A point
    // right on a border belongs to the cell to its right or below.
    static int cell_of(sight::P p) {
        return static_cast<int>(p.y / 8) * 18 + static_cast<int>(p.x / 8);
    }
    // A cell without an outline is solid, so a point in it is not floor.
    bool floor(sight::P p) const {
        auto outline = by_cell.find(cell_of(p));
        return outline != by_cell.end() && sight::inside(p, outline->second);
    }
};

class FixturePlans : public ::testing::TestWithParam<std::tuple<std::string, bool>> {};

// Seen through its walls and closed doors, no ray from a floor leaves the floor.
TEST_P(FixturePlans, NoRayFromAFloorLeavesItThroughAWall) {
    auto [name, players] = GetParam();
    const sheet::Level level = sheet::read_level(sheet_test::fixture(name), name);
    const Plan plan = sheet::make_plan(level, players);
    const Floors floors(plan);
    // The flag is true here and false in the walk below: closed doors stop a ray like walls, while
    // a walk passes through them.
    const sight::Walls walls = sheet_test::plan_walls(plan, true);
    const sight::Probes probes(plan.width, plan.height);
    int rays = 0;
    // Every third probe each way, about a ninth of them, keeps the number of rays down.
    for (int j = 0; j < probes.rows; j += 3) {
        for (int i = 0; i < probes.cols; i += 3) {
            const sight::P from = probes.at(i, j);
            if (!floors.floor(from)) continue;
            for (int k = 0; k < 16; ++k) {
                // Sixteen directions lie 22.5 degrees apart. The extra 0.05 radians turns them off
                // the axes and diagonals, so that no ray runs along a straight wall.
                const double angle = k * M_PI / 8 + 0.05;
                const double dx = std::cos(angle);
                const double dy = std::sin(angle);
                const double reach = walls.reach(from, dx, dy, 0.1, 200);
                // The ray is sampled every 0.1 squares and stops 0.05 short of the wall, where
                // rounding could put a sample on the wrong side of the floor's edge.
                for (double t = 0; t < reach - 0.05; t += 0.1)
                    if (!floors.floor({from.x + dx * t, from.y + dy * t})) {
                        ADD_FAILURE() << "a ray from (" << from.x << ", " << from.y
                                      << ") leaves the floor at (" << from.x + dx * t << ", "
                                      << from.y + dy * t << ")";
                        // One leak in a wall would fail for a great many rays, so the first one
                        // ends the test.
                        return;
                    }
                ++rays;
            }
        }
    }
    // Without floors or probes the loops would pass having looked at nothing. More than 1000 rays
    // takes at least 63 probes on floor, 16 rays each.
    EXPECT_GT(rays, 1000);
}

// Walking with every door open reaches exactly the floor of the cells the catalogue joins.
TEST_P(FixturePlans, AWalkThroughOpenDoorsReachesExactlyTheJoinedFloor) {
    auto [name, players] = GetParam();
    const sheet::Level level = sheet::read_level(sheet_test::fixture(name), name);
    const Plan plan = sheet::make_plan(level, players);
    const Floors floors(plan);
    const sight::Walls walls = sheet_test::plan_walls(plan, false);
    const sight::Probes probes(plan.width, plan.height);
    // Marks probes that an earlier walk has reached, so each joined piece of floor is walked from
    // one start.
    std::vector<bool> done(probes.size(), false);
    int walks = 0;
    for (int j = 0; j < probes.rows; ++j) {
        for (int i = 0; i < probes.cols; ++i) {
            const sight::P start = probes.at(i, j);
            if (done[probes.index(i, j)] || !floors.floor(start)) continue;
            // The expected cells come from the tiles and not from the plan's walls, so the two
            // ways of finding what is joined check each other.
            const std::set<int> joined =
                catalogue_component(level, Floors::cell_of(start), players);
            const std::vector<bool> reached = sight::walk(walls, probes, i, j);
            std::set<int> cells;
            // Each probe of the map is compared, not just those reached, so both a leak into other
            // floor and a way that is wrongly closed are found.
            for (int y = 0; y < probes.rows; ++y) {
                for (int x = 0; x < probes.cols; ++x) {
                    const std::size_t id = probes.index(x, y);
                    const sight::P p = probes.at(x, y);
                    const bool expected = floors.floor(p) && joined.count(Floors::cell_of(p)) != 0;
                    if (reached[id] != expected) {
                        ADD_FAILURE() << "the walk from (" << start.x << ", " << start.y << ") "
                                      << (reached[id] ? "reaches" : "does not reach") << " (" << p.x
                                      << ", " << p.y << ")";
                        return;
                    }
                    // The start is itself expected to be reached, so a walk that gets this far has
                    // marked at least its own start and is not begun again there.
                    if (reached[id]) done[id] = true;
                }
            }
            ++walks;
        }
    }
    EXPECT_GT(walks, 0);
}

// Three fixtures, each with the players' flag off and on, make six runs of each test above.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixturePlans,
                         ::testing::Combine(::testing::Values(std::string("small.mod"),
                                                              std::string("large.mod"),
                                                              std::string("small.prn")),
                                            ::testing::Bool()),
                         [](const auto& param) {
                             std::string name = std::get<0>(param.param);
                             // GoogleTest does not take a dot in a parameter's name: "small.mod"
                             // for the players becomes "small_mod_players".
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name + (std::get<1>(param.param) ? "_players" : "_gamemaster");
                         });

} // namespace
