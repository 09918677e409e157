// SPDX-License-Identifier: MIT
#include "map/compat.hpp"
#include "map/generator.hpp"
#include "map_support.hpp"
#include "platform/random.hpp"

#include <map>
#include <set>
#include <unistd.h>

namespace {

using map_support::has;
using map_support::members;
using map_support::tiles;

// Runs the map generator, whole and step by step, and holds its grids against rules worked out
// separately in map_support from the lists and bars. The fixture swaps in a console that records
// the status line, and a timer ends a fill that does not finish. Whole maps are made from fixed
// seeds, while the single-cell tests lay out the two neighbours with neighbours() and call
// fill_cell. Grid, cursor, room count and random generator are globals, so each test sets those it
// depends on before a call. Reseeding and comparing the next random number shows how many numbers
// a step has used.
constexpr unsigned HANG_SECONDS = 60;

// Records every text written at the status position, and each clear of the screen.
class StatusRecorder : public platform::MemoryConsole {
  public:
    // One entry per clear and one per move to the status position, in the order they happened.
    std::vector<std::string> writes;

    // Recording stops here, so text put after a clear is kept only once the cursor moves to the
    // status position again.
    void clear() override {
        MemoryConsole::clear();
        writes.push_back("<clear>");
        at_status_ = false;
    }
    // The base call keeps the screen picture right for text() and cell(). A move to column 30, row
    // 15 opens a new entry; a move elsewhere ends the recording.
    void move(int col, int row) override {
        MemoryConsole::move(col, row);
        at_status_ = col == 30 && row == 15;
        if (at_status_) writes.emplace_back();
    }
    // Each character joins the last entry. The cast to char suits the plain ASCII of the status
    // text.
    void put(char32_t ch) override {
        MemoryConsole::put(ch);
        if (at_status_) writes.back().push_back(static_cast<char>(ch));
    }

  private:
    bool at_status_ = false;
};

class Generator : public map_support::MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        platform::set_console(&status);
        // A fill that never ends must fail the test, not hold up the suite.
        alarm(HANG_SECONDS);
    }
    void TearDown() override {
        // Cancels the timer, which would otherwise run on into later tests; an unhandled SIGALRM
        // ends the whole process.
        alarm(0);
        MapTest::TearDown();
    }

    // A grid of fill tiles with the neighbours of the cell (row, col) set, the cursor on it.
    void neighbours(int row, int col, int above, int left) {
        // The fill comes first, since it would wipe neighbours set before it. Both row and col
        // must be at least 1 for the two cells to exist.
        for (auto& line : map::MAP)
            for (auto& cell : line)
                cell = map::FILL_TILE;
        map::MAP[row - 1][col] = above;
        map::MAP[row][col - 1] = left;
        map::cy = static_cast<program::dos_int>(row);
        map::cx = static_cast<program::dos_int>(col);
    }

    StatusRecorder status;
};

// Gives map_faults the live grid through the accessor it expects.
int grid_at(int row, int col) {
    return map::MAP[row][col];
}

// Makes 750 maps, 250 for each size. A map may hold the fill tile anywhere, so whether every cell
// can be reached is judged over all seeds of a size together.
TEST_F(Generator, MapsOfEverySizeFitCellByCellOverManySeeds) {
    int maps = 0;
    int mends = 0;
    for (int size : {8, 16, 24}) {
        std::set<std::pair<int, int>> filled; // cells that ever held a tile other than the fill
        for (std::uint32_t seed = 1; seed <= 250; ++seed) {
            SCOPED_TRACE("size " + std::to_string(size) + ", seed " + std::to_string(seed));
            program::size = static_cast<program::dos_int>(size);
            // create_map counts on from the value it finds, so the start at 1 makes the check of 1
            // + rooms below hold.
            program::room = 1;
            platform::seed_random(seed);
            map::create_map();
            ++maps;
            int mended = 0;
            std::string faults = map_support::map_faults(grid_at, size, mended);
            ASSERT_EQ(faults, "");
            mends += mended;
            int rooms = 0;
            for (int r = 0; r < map::MAP_ROWS; ++r) {
                for (int c = 0; c < map::MAP_COLS; ++c) {
                    int tile = map::MAP[r][c];
                    // Row 1 and column 0 stay blank as the first neighbours. Size 8 generates rows
                    // 2 to 8 and columns 1 to 18, which is 126 cells.
                    bool generated = r >= 2 && r <= size && c >= 1 && c <= 18;
                    if (!generated) {
                        ASSERT_EQ(tile, map::FILL_TILE) << "(" << r << "," << c << ")";
                        continue;
                    }
                    rooms += has(map_support::ROOM_TILES, tile);
                    if (tile != map::FILL_TILE) filled.insert({r, c});
                    // The row above is blank and closed, so an opening at the top would lead
                    // nowhere.
                    if (r == 2) {
                        EXPECT_FALSE(has(map_support::OPEN_TOP, tile)) << c;
                    }
                    if (c == 1) {
                        EXPECT_FALSE(has(map_support::OPEN_LEFT, tile)) << r;
                        EXPECT_FALSE(has(tiles({28, 35, 37}), tile)) << r;
                    }
                }
            }
            EXPECT_EQ(program::room, 1 + rooms);
        }
        EXPECT_EQ(filled.size(), static_cast<std::size_t>((size - 1) * 18))
            << "every cell of the generated area is filled";
    }
    // The dead-end last cell turns up now and then; the check above has recognised each.
    EXPECT_GT(mends, 0);
    // With 750 maps this allows fewer than 50 mended cells.
    EXPECT_LT(mends, maps / 15);
}

// The status line shows 1 from the first draw on and counts up by one as each room is placed;
// a draw that leaves the count as it is changes nothing on the screen, so only the changes are
// written.
TEST_F(Generator, StatusLineCountsTheRoomsAsTheyArePlaced) {
    for (int size : {8, 24}) {
        SCOPED_TRACE(size);
        program::size = static_cast<program::dos_int>(size);
        program::room = 1;
        // Drops the entries of the size before, so that the first one is this map's own clear.
        status.writes.clear();
        platform::seed_random(7);
        map::create_map();
        // Must be an ASSERT, because front() needs an entry.
        ASSERT_GE(status.writes.size(), 2u);
        EXPECT_EQ(status.writes.front(), "<clear>");
        // Entry 0 is the clear, so the index of each later entry is also the room number it shows.
        for (std::size_t at = 1; at < status.writes.size(); ++at)
            EXPECT_EQ(status.writes[at], "Working On Room " + std::to_string(at));
        // The last room placed may be the map's last cell, with no draw after it.
        const int shown = static_cast<int>(status.writes.size()) - 1;
        EXPECT_TRUE(shown == program::room || shown == program::room - 1) << shown;
        EXPECT_EQ(status.text(30, 15, 16), "Working On Room ");
        EXPECT_EQ(status.cell(30, 15).fg, platform::YELLOW);
    }
    // One clear per map; emptying writes does not touch the console's own count.
    EXPECT_EQ(status.clears(), 2);
}

TEST_F(Generator, BarsAreTheOpenEdgesWithTheirExceptions) {
    // Turns a bar list into a set. A tile listed twice would merge into one bit, leaving fewer
    // members than entries.
    auto set = [](const auto& bar) {
        map::TileSet s = 0;
        for (auto tile : bar)
            s |= map::tile_bit(tile);
        EXPECT_EQ(members(s).size(), bar.size()) << "no tile twice";
        return s;
    };
    // Tiles open at the left never pass next to column 0; of the closed ones, column 1 bars these.
    EXPECT_EQ(set(map::DATAfirstcol) & ~map_support::OPEN_LEFT, tiles({28, 35, 37}));
    EXPECT_EQ(set(map::DATAlastrow), map_support::OPEN_BOTTOM & ~tiles({30}));
    // Five tiles open at the right may still stand in the last column, and five closed ones may
    // not.
    EXPECT_EQ(set(map::DATAlastcol), (map_support::OPEN_RIGHT & ~tiles({8, 13, 31, 32, 33})) |
                                         tiles({29, 30, 35, 36, 37}));
    // With size 16, rows 2, 9 and 16 and columns 1, 9 and 18 cover the first, an inner and the
    // last place each way.
    program::size = 16;
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        for (int row : {2, 9, 16})
            for (int col : {1, 9, 18})
                EXPECT_EQ(map::barred(tile, row, col), map_support::barred_at(tile, row, col, 16));
    }
}

// Tries every pair of neighbours at inner and edge cells of a size 8 map. Only (8, 18) may end up
// without a passing tile, and the pairs that cause it are then compared with a list and explained
// from the tile lists.
TEST_F(Generator, OnlyTheLastCellCanBeLeftWithoutAPassingTile) {
    program::size = 8;
    std::set<std::pair<int, int>> dead_ends;
    for (int row : {4, 8}) {
        for (int col : {1, 9, 18}) {
            for (int above = 1; above <= map::TILE_COUNT; ++above) {
                for (int left = 1; left <= map::TILE_COUNT; ++left) {
                    if (col == 1 && left != map::FILL_TILE) continue; // column 0 is blank
                    SCOPED_TRACE("(" + std::to_string(row) + "," + std::to_string(col) +
                                 ") under " + std::to_string(above) + " right of " +
                                 std::to_string(left));
                    neighbours(row, col, above, left);
                    map::TileSet pass = map::passing_tiles(row, col);
                    ASSERT_EQ(pass, map_support::passing_by_lists(above, left, row, col, 8));
                    ASSERT_NE(map::agreeing_tiles(row, col), 0u) << "the mend always has a choice";
                    if (pass != 0) continue;
                    ASSERT_TRUE(row == 8 && col == 18);
                    // Only neighbours that can stand there themselves make a real dead end.
                    if (!map_support::barred_at(above, 7, 18, 8) &&
                        !map_support::barred_at(left, 8, 17, 8))
                        dead_ends.insert({above, left});
                }
            }
        }
    }
    std::set<std::pair<int, int>> expected = {{25, 37}};
    // These are the tiles open at the bottom that the last column does not bar.
    for (int above : {1, 8, 10, 14, 15, 20, 23, 25, 32})
        expected.insert({above, 11});
    EXPECT_EQ(dead_ends, expected);

    // Explains the pairs with 11: under any of the nine tiles only 3, 11, 19 or 24 can stand in
    // the last cell, and none of them lists 11 at its left.
    map::TileSet admit_open_above = 0;
    for (int above : {1, 8, 10, 14, 15, 20, 23, 25, 32})
        for (int tile = 1; tile <= map::TILE_COUNT; ++tile)
            if (!map_support::barred_at(tile, 8, 18, 8) &&
                map_support::listed(map::top_list(tile), above))
                admit_open_above |= map::tile_bit(tile);
    EXPECT_EQ(admit_open_above, tiles({3, 11, 19, 24}));
    for (int tile : {3, 11, 19, 24})
        EXPECT_FALSE(map_support::listed(map::left_list(tile), 11)) << tile;
    // For the pair 25 and 37, tile 24 accepts the left neighbour but not the one above.
    EXPECT_TRUE(map_support::listed(map::left_list(24), 37));
    EXPECT_FALSE(map_support::listed(map::top_list(24), 25));
}

TEST_F(Generator, DeadEndCellTakesOneRollAmongTilesThatAgreeAsDrawn) {
    program::size = 8;
    for (auto [above, left] : {std::pair{10, 11}, std::pair{25, 37}, std::pair{32, 11}}) {
        std::map<int, int> seen;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE("under " + std::to_string(above) + " right of " + std::to_string(left) +
                         ", seed " + std::to_string(seed));
            neighbours(8, 18, above, left);
            // Makes sure the cell really is a dead end, so that fill_cell has to mend it.
            ASSERT_EQ(map::passing_tiles(8, 18), 0u);
            program::room = 1;
            status.writes.clear();
            platform::seed_random(seed);
            // The first three numbers are noted and the seed is set again, so fill_cell draws the
            // same ones. The number that follows it shows whether it used one or two.
            int first = platform::next_random();
            int second = platform::next_random();
            int third = platform::next_random();
            platform::seed_random(seed);
            map::fill_cell();
            int tile = map::MAP[8][18];
            ++seen[tile];
            EXPECT_EQ(has(map_support::OPEN_TOP, tile), has(map_support::OPEN_BOTTOM, above));
            EXPECT_EQ(has(map_support::OPEN_LEFT, tile), has(map_support::OPEN_RIGHT, left));
            EXPECT_FALSE(map_support::barred_at(tile, 8, 18, 8));
            EXPECT_EQ(map::i, tile);
            EXPECT_EQ(status.text(30, 15, 17), "Working On Room 1");
            // One roll chooses; a room tile is then accepted as any other, with its secret roll.
            bool room = has(map_support::ROOM_TILES, tile);
            EXPECT_EQ(program::room, room ? 2 : 1);
            EXPECT_EQ(platform::next_random(), room ? third : second);
            (void)first;
        }
        // Both choices must turn up in 60 seeds. Nine tiles are open at the top and closed at the
        // left: 4, 10, 11, 15, 18, 22, 24, 30 and 35. The last row and column bar all but 11 and
        // 24.
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen.count(11) + seen.count(24), 2u);
    }
}

TEST_F(Generator, CellTakesEachPassingTileAndNothingElse) {
    program::size = 8;
    struct Cell {
        int row, col, above, left;
    };
    for (Cell cell :
         {Cell{2, 1, 17, 17}, Cell{5, 9, 10, 9}, Cell{8, 18, 17, 17}, Cell{3, 18, 5, 5}}) {
        SCOPED_TRACE("(" + std::to_string(cell.row) + "," + std::to_string(cell.col) + ")");
        map::TileSet pass =
            map_support::passing_by_lists(cell.above, cell.left, cell.row, cell.col, 8);
        // Also guards the division by the number of passing tiles below.
        ASSERT_NE(pass, 0u);
        std::map<int, int> seen;
        const int fills = 1500;
        // Seeded once, outside the loop; seeding per fill would repeat the same choice.
        platform::seed_random(11);
        for (int n = 0; n < fills; ++n) {
            // Laid out afresh each time, as fill_cell writes to the grid.
            neighbours(cell.row, cell.col, cell.above, cell.left);
            map::fill_cell();
            ++seen[map::MAP[cell.row][cell.col]];
        }
        int expected_each = fills / static_cast<int>(members(pass).size());
        // Each tile needs more than half an even share: with 10 passing tiles that is 150 fills,
        // so at least 76.
        for (int tile : members(pass))
            EXPECT_GT(seen[tile], expected_each / 2) << "tile " << tile;
        for (auto [tile, count] : seen)
            EXPECT_TRUE(has(pass, tile)) << tile << " placed " << count << " times";
    }
}

TEST_F(Generator, AcceptingARoomRebindsCountsAndRollsForItsDoor) {
    struct Case {
        int tile;
        bool room;
    };
    for (Case c :
         {Case{8, true}, Case{38, true}, Case{12, true}, Case{9, false}, Case{17, false}}) {
        SCOPED_TRACE("tile " + std::to_string(c.tile));
        map::reset();
        program::room = 1;
        map::Cleartile();
        // The seed returned is already set, so the numbers noted next are the ones isroom would
        // meet.
        std::uint32_t seed = map_support::seed_rolling(20, 18); // no secret door
        int first = platform::next_random();
        int second = platform::next_random();
        platform::seed_random(seed);
        map::i = c.tile;
        map::isroom();
        EXPECT_EQ(program::room, c.room ? 2 : 1);
        // Tile 8's art is read whichever room tile was accepted; after Cleartile it stays blank
        // until a room is.
        EXPECT_EQ(map_support::shown_row(8, 1), c.room ? " /-DD-\\ " : "        ");
        // A room uses one number for its door, any other tile none.
        EXPECT_EQ(platform::next_random(), c.room ? second : first);
    }
}

} // namespace
