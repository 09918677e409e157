// SPDX-License-Identifier: MIT
// Where the builder prints each cell of a map, and where a secret mark stands, as the DLEV
// format tells them.
#include "dlev/layout.hpp"
#include "map/printout.hpp"
#include "map/state.hpp"
#include "map/tiles.hpp"
#include "program/state.hpp"
#include "support/map_text.hpp"
#include "support/sandbox.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Layout = testing_support::Sandbox;

// Every cell of a printed map, at every size, stands where block_place says: a map of tiles
// without marks, each cell its own of a run of kinds, so a cell found in the wrong place shows.
TEST_F(Layout, EveryCellStandsWhereItsPlaceSays) {
    std::vector<int> kinds;
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile)
        if (!dlev::is_room_tile(tile)) kinds.push_back(tile);
    for (int rows : dlev::MAP_SIZES) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        map::reset();
        program::size = static_cast<program::dos_int>(rows);
        program::dsk = 1;
        program::pron = 0;
        program::flname = "DLEV1.MOD";
        std::filesystem::remove("DLEV1.MOD");
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= dlev::MAP_COLS; ++c)
                map::MAP[r][c] = kinds[static_cast<std::size_t>(r * 7 + c) % kinds.size()];
        map::print_map();
        const std::vector<std::string> lines =
            testing_support::crlf_lines(testing_support::read_file("DLEV1.MOD"));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * rows * dlev::ART_ROWS + 1));
        EXPECT_EQ(lines[static_cast<std::size_t>(rows * dlev::ART_ROWS)], dlev::CUT_LINE);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= dlev::MAP_COLS; ++c) {
                const dlev::BlockPlace place = dlev::block_place(rows, r, c);
                for (int a = 1; a <= dlev::ART_ROWS; ++a) {
                    const std::string& line = lines[static_cast<std::size_t>(place.line + a - 1)];
                    ASSERT_EQ(line.substr(static_cast<std::size_t>(place.column), 8),
                              dlev::art(map::MAP[r][c], a))
                        << "map row " << r << ", column " << c << ", art row " << a;
                }
            }
        }
    }
}

// The marks stand on the door of the kind's secret side, in both of its positions: "DD" or
// "||" in the art, as the secret roll overwrites them.
TEST_F(Layout, ASecretMarkTakesTheTwoCharactersOfItsDoor) {
    int marked = 0;
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        std::optional<dlev::SecretMark> mark = dlev::secret_mark(tile);
        SCOPED_TRACE("tile " + std::to_string(tile));
        if (!mark) continue;
        ++marked;
        EXPECT_TRUE(dlev::is_room_tile(tile));
        const char first = dlev::art(tile, mark->row1)[static_cast<std::size_t>(mark->pos1 - 1)];
        const char second = dlev::art(tile, mark->row2)[static_cast<std::size_t>(mark->pos2 - 1)];
        EXPECT_EQ(first, second);
        EXPECT_TRUE(first == 'D' || first == '|') << first;
    }
    EXPECT_EQ(marked, 5);
    EXPECT_FALSE(dlev::secret_mark(38));
    EXPECT_FALSE(dlev::secret_mark(0));
}

} // namespace
