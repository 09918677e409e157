// SPDX-License-Identifier: MIT
// The picture's legend lists what the map shows and nothing else, and the picture's size follows
// the grid.
#include "sheet/draw/picture.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"

#include <gtest/gtest.h>

namespace {

using sheet::Symbol;
using sheet_test::Grid;
using sheet_test::grid_of;

// The rooms are numbered before the map is written out, and the module gets as many room entries
// as the count that comes back, so map and module agree. The grid comes in by value, so the
// caller's grid stays as it was placed.
sheet::Level level_of(Grid grid, bool stairs) {
    int rooms = sheet_test::number_rooms(grid);
    std::string module = sheet_test::module_text(rooms);
    // The stairs text goes in front of the first "This room contains", so into the first entry
    // with that phrase. Without the phrase find gives npos and replace throws std::out_of_range,
    // so a case with stairs needs a room tile.
    if (stairs)
        module.replace(module.find("This room contains"), 0,
                       "There are stairs in this room leading (to the surface or\nto a level "
                       "below).\n");
    return sheet::read_level(sheet_test::map_text(grid) + sheet_test::on_disk(module), "t.mod");
}

TEST(sheet_picture, TheLegendListsEverySymbolTheMapShowsAndNoOther) {
    struct Case {
        const char* what;
        std::vector<sheet_test::Put> tiles; // placed along map row 2
        bool stairs;
        bool players;
        std::vector<Symbol> legend;
    };
    const Case cases[] = {
        {"rock only", {}, false, false, {}},
        {"a passage", {{9}, {9}}, false, false, {Symbol::floor}},
        {"a passage with a door", {{9}, {16}, {9}}, false, false, {Symbol::floor, Symbol::door}},
        {"a room on a passage",
         {{9}, {12}},
         false,
         false,
         {Symbol::floor, Symbol::room, Symbol::door}},
        {"a secret door",
         {{9}, {12, 0, true}},
         false,
         false,
         {Symbol::floor, Symbol::room, Symbol::secret_door}},
        {"a secret door and a room's number, players' copy",
         {{9}, {12, 0, true}},
         false,
         true,
         {Symbol::floor}},
        {"a bar, water and stairs",
         {{10}, {37}, {8}},
         true,
         false,
         {Symbol::floor, Symbol::room, Symbol::water, Symbol::stairs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = grid_of(8);
        // Tile k goes to column k + 1: {9}, {16}, {9} fill columns 1, 2 and 3 of map row 2.
        for (std::size_t k = 0; k < c.tiles.size(); ++k)
            grid.at(2, static_cast<int>(k) + 1) = c.tiles[k];
        sheet::Plan plan = sheet::make_plan(level_of(grid, c.stairs), c.players);
        // The vectors are compared whole, so the order of the symbols counts as well as which ones
        // are there.
        EXPECT_EQ(sheet::legend_symbols(plan), c.legend);
    }
    Grid bar = grid_of(8);
    bar.at(3, 1) = {24};
    EXPECT_EQ(sheet::legend_symbols(sheet::make_plan(level_of(bar, false), false)),
              (std::vector<Symbol>{Symbol::floor, Symbol::bar}));
}

TEST(sheet_picture, APictureIsTheMapWithItsBandsAtTheGridsSize) {
    for (int rows : {8, 16, 24}) {
        for (int grid : {4, 20, 40}) {
            sheet::Level level = level_of(grid_of(rows), false);
            sheet::Plan plan = sheet::make_plan(level, false);
            sheet::PictureLayout layout = sheet::raster_layout(level, plan, grid);
            // The map is 18 columns of 8 squares each, 144 squares wide whatever the number of
            // rows.
            EXPECT_EQ(layout.width, (144 + 2 * sheet::PICTURE_MARGIN) * grid);
            EXPECT_EQ(layout.height, (8 * rows + sheet::TITLE_BAND + sheet::LEGEND_BAND) * grid);
            // The tightest case is 24 rows at grid 40: the map alone takes 192 * 40 = 7680, so the
            // two bands together may add 12 squares (8160) but not 13 (8200).
            EXPECT_LT(std::max(layout.width, layout.height), 8192);
            EXPECT_EQ(layout.map_at.x, sheet::PICTURE_MARGIN * grid);
            EXPECT_EQ(layout.map_at.y, sheet::TITLE_BAND * grid);
        }
    }
}

TEST(sheet_picture, TheTitleComesFromTheHeader) {
    sheet::Level level = level_of(grid_of(8), false);
    EXPECT_EQ(sheet::title_of(level), "Dungeon level 2");
    EXPECT_EQ(sheet::subtitle_of(level, sheet::make_plan(level, false)),
              "For characters of level 9 or higher");
    EXPECT_NE(sheet::subtitle_of(level, sheet::make_plan(level, true)).find("players"),
              std::string::npos);
}

} // namespace
