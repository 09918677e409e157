// SPDX-License-Identifier: MIT
#include "dlev/shapes.hpp"
#include "map/compat.hpp"
#include "map_support.hpp"

#include <algorithm>

namespace {

using map_support::has;
using map_support::tiles;
using Compat = map_support::MapTest;

// Checks the lists that say which tiles may stand above and to the left of each tile. They are
// compared with the sides the tiles are drawn open at, with the results of restore_top and
// restore_left, and with the admitting sets made from the same lists. The helpers top_test and
// left_test place one neighbour in the global grid, put the cursor on (5, 5) and return the 1 or 0
// of the real test. Water follows its own lists instead of its drawn sides, so it is left out of
// the general rule and has a test to itself.
constexpr int WATER = 37;

// Puts neighbour above (or to the left of) the cell (5, 5) and tests candidate.
int top_test(int neighbour, int candidate) {
    // The grid is indexed by row, then column, so [4][5] is the cell above the cursor.
    map::MAP[4][5] = neighbour;
    map::cy = 5;
    map::cx = 5;
    return map::restore_top(static_cast<program::dos_int>(candidate));
}

int left_test(int neighbour, int candidate) {
    // Same row, one column back: the left neighbour of the cursor.
    map::MAP[5][4] = neighbour;
    map::cy = 5;
    map::cx = 5;
    return map::restore_left(static_cast<program::dos_int>(candidate));
}

TEST_F(Compat, ListsHave21SlotsOfTileNumbersOrEmptySlots) {
    int zeros = 0;
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        // Pointers let the loop visit both lists in place, as an initializer list cannot hold
        // references.
        for (const map::CompatList* list : {&map::top_list(tile), &map::left_list(tile)}) {
            for (auto slot : *list) {
                EXPECT_TRUE((slot >= 1 && slot <= 38) || slot == 99 || slot == 0) << slot;
                zeros += slot == 0;
            }
        }
    }
    // Just one slot in all the lists holds 0: the 21st of tile 13's left list, index 20.
    EXPECT_EQ(zeros, 1);
    EXPECT_EQ(map::left_list(13)[20], 0);
    // Repetitions are kept as they stand.
    EXPECT_EQ(std::count(map::left_list(24).begin(), map::left_list(24).end(), 25), 2);
    // Tile 25 stands twice in this list and in the one before; removing duplicates would break
    // both checks.
    EXPECT_EQ(std::count(map::left_list(25).begin(), map::left_list(25).end(), 25), 2);
}

TEST_F(Compat, ListsOnlyJoinSidesThatAgreeAsDrawn) {
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        if (tile == WATER) continue;
        SCOPED_TRACE("tile " + std::to_string(tile));
        for (auto above : map::top_list(tile)) {
            // Slots of 99 and 0 are no tiles. has() answers false for them, so without this line
            // they would count as closed neighbours and fail against an open tile.
            if (above < 1 || above > 38 || above == WATER) continue;
            // Both sides open or both closed: an opening must never meet a wall.
            EXPECT_EQ(has(map_support::OPEN_BOTTOM, above), has(map_support::OPEN_TOP, tile))
                << above << " above";
        }
        for (auto left : map::left_list(tile)) {
            if (left < 1 || left > 38 || left == WATER) continue;
            EXPECT_EQ(has(map_support::OPEN_RIGHT, left), has(map_support::OPEN_LEFT, tile))
                << left << " to the left";
        }
    }
}

TEST_F(Compat, FillTileAboveOrLeftAdmitsExactlyTheClosedSides) {
    map::TileSet closed_top =
        tiles({1, 2, 6, 9, 12, 13, 14, 16, 17, 20, 21, 25, 26, 27, 28, 29, 31, 33, 34, 36, 37});
    map::TileSet closed_left =
        tiles({2, 4, 10, 11, 13, 14, 15, 17, 18, 21, 22, 24, 25, 27, 28, 30, 35, 36, 37});
    // Bit n stands for tile n, so 2^39 - 2 sets bits 1 to 38 and leaves bit 0 clear.
    const map::TileSet all = (map::TileSet{1} << 39) - 2; // tiles 1 to 38
    EXPECT_EQ(closed_top, all & ~map_support::OPEN_TOP);
    EXPECT_EQ(closed_left, all & ~map_support::OPEN_LEFT);
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        SCOPED_TRACE("candidate " + std::to_string(tile));
        // Tile 17 is closed on all four sides, so it admits just the candidates closed on the
        // facing side. Candidate 1 is closed at the top and open at the left: the top test gives
        // 1, the left test 0.
        EXPECT_EQ(top_test(17, tile), has(closed_top, tile) ? 1 : 0);
        EXPECT_EQ(left_test(17, tile), has(closed_left, tile) ? 1 : 0);
    }
}

TEST_F(Compat, WaterStandsWhereItsListsAloneSay) {
    // These tiles are open at the top although water is closed at the bottom; the next group is
    // closed at the top and still refused.
    for (int tile : {7, 10, 15, 30, 32, 35, 38})
        EXPECT_EQ(top_test(WATER, tile), 1) << "water above " << tile;
    for (int tile : {9, 12, 13, 14, 16, 25, 26, 27})
        EXPECT_EQ(top_test(WATER, tile), 0) << "water above " << tile;
    for (int tile : {29, 31, 32, 33, 34, 38})
        EXPECT_EQ(left_test(WATER, tile), 1) << "water left of " << tile;
    // Water's own lists: tiles closed on the facing side, and besides them only these.
    map::TileSet open_above = 0;
    map::TileSet open_left = 0;
    for (auto slot : map::top_list(WATER))
        if (has(map_support::OPEN_BOTTOM, slot)) open_above |= map::tile_bit(slot);
    // has() is also false for slots 99 and 0, so tile_bit is only asked for real tiles.
    for (auto slot : map::left_list(WATER))
        if (has(map_support::OPEN_RIGHT, slot)) open_left |= map::tile_bit(slot);
    EXPECT_EQ(open_above, tiles({30, 32}));
    EXPECT_EQ(open_left, tiles({9, 28, 31, 32}));
}

TEST_F(Compat, TestsFollowTheListsSlotForSlot) {
    struct Case {
        const char* what;
        bool top; // top test, else left test
        int neighbour, candidate, expected;
    };
    // The rows marked as struck have sides that agree, yet the lists leave the pair out: 8 is open
    // at both left and right but may not stand beside itself. The 21st-slot rows fail if a search
    // stops one slot early.
    const Case cases[] = {
        {"only in the 21st slot", true, 37, 1, 1},
        {"only in the 21st slot", true, 27, 28, 1},
        {"only in the 21st slot", false, 26, 37, 1},
        {"struck", false, 8, 8, 0},
        {"struck", true, 11, 12, 0},
        {"struck", false, 14, 11, 0},
        {"struck", false, 29, 13, 0},
        {"repeated", false, 25, 24, 1},
        {"repeated", false, 25, 25, 1},
        {"first slot", true, 11, 1, 1},
        {"first slot", false, 8, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(c.neighbour) +
                     (c.top ? " above " : " left of ") + std::to_string(c.candidate));
        EXPECT_EQ(c.top ? top_test(c.neighbour, c.candidate) : left_test(c.neighbour, c.candidate),
                  c.expected);
    }
    // Rooms that may not meet although their sides agree.
    for (int above : {11, 12, 13})
        for (int tile : {12, 13, 14})
            EXPECT_EQ(top_test(above, tile), 0) << above << " above " << tile;
    for (int left : {11, 14})
        for (int tile : {11, 13, 14})
            EXPECT_EQ(left_test(left, tile), 0) << left << " left of " << tile;
}

// The generator also asks which tiles a neighbour admits, from sets made once from the lists:
// for every pair they must answer as the tests do, which leave the candidate's list in DATAdum.
TEST_F(Compat, TheAdmittedSetsAnswerAsTheTestsDo) {
    for (int neighbour = 1; neighbour <= map::TILE_COUNT; ++neighbour) {
        for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
            SCOPED_TRACE(std::to_string(neighbour) + " next to " + std::to_string(tile));
            ASSERT_EQ(has(map::admitting_above(neighbour), tile) ? 1 : 0,
                      top_test(neighbour, tile));
            // Checked before left_test runs, which puts the left list in DATAdum instead.
            ASSERT_EQ(map::DATAdum, map::top_list(tile));
            // The row the top test looked at: the cursor's row 5 less 1.
            ASSERT_EQ(map::y, 4);
            ASSERT_EQ(has(map::admitting_left(neighbour), tile) ? 1 : 0,
                      left_test(neighbour, tile));
            ASSERT_EQ(map::DATAdum, map::left_list(tile));
            ASSERT_EQ(map::x, 4);
        }
    }
}

// The open sides as the tile catalogue lists them, typed here once more so that a slip in the
// shapes they are derived from shows.
TEST_F(Compat, TheShapesOpenTheSidesTheCatalogueLists) {
    // The OPEN_ sets of map_support come from the same open_at calls, so the tests that use them
    // rest on these four checks.
    EXPECT_EQ(dlev::open_at(dlev::Side::top),
              tiles({3, 4, 5, 7, 8, 10, 11, 15, 18, 19, 22, 23, 24, 30, 32, 35, 38}));
    EXPECT_EQ(dlev::open_at(dlev::Side::bottom),
              tiles({1, 2, 5, 6, 8, 10, 14, 15, 20, 21, 22, 23, 25, 30, 32, 36, 38}));
    EXPECT_EQ(dlev::open_at(dlev::Side::left),
              tiles({1, 3, 5, 6, 7, 8, 9, 12, 16, 19, 20, 23, 26, 29, 31, 32, 33, 34, 38}));
    EXPECT_EQ(dlev::open_at(dlev::Side::right),
              tiles({2, 4, 5, 6, 7, 8, 9, 13, 16, 18, 21, 22, 27, 28, 31, 32, 33, 34, 38}));
}

} // namespace
