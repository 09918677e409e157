// SPDX-License-Identifier: MIT
#include "map/compat.hpp"
#include "map/generator.hpp"
#include "map/state.hpp"
#include "map_support.hpp"

#include <set>
#include <sstream>

namespace {

using map_support::has;
using map_support::initial_row;
using map_support::shown_row;
using Tiles = map_support::MapTest;

// The sides the art draws, by the drawing rules: "||" or "DD" in the middle of the top or bottom
// row, "_" at the edge of rows 3 and 5 or "D" at the edge of rows 4 and 5. Tile 15 ends in
// "/ /" at the bottom.
struct Drawn {
    bool top, bottom, left, right;
};

Drawn drawn_sides(int tile) {
    // Rows and positions count from 1, hence pos - 1: at(1, 4, 2) gives the fourth and fifth
    // characters of the top row.
    auto at = [tile](int row, int pos, int length) {
        return initial_row(tile, row).substr(static_cast<std::size_t>(pos - 1),
                                             static_cast<std::size_t>(length));
    };
    // Both rows must agree: "_" in rows 3 and 5 is a passage, "D" in rows 4 and 5 a door, and one
    // of them alone leaves the side closed. Tile 12 has "D" at position 1 of rows 4 and 5, so its
    // left side is open.
    auto side = [&](int pos) {
        return (at(3, pos, 1) == "_" && at(5, pos, 1) == "_") ||
               (at(4, pos, 1) == "D" && at(5, pos, 1) == "D");
    };
    Drawn d{};
    d.top = at(1, 4, 2) == "||" || at(1, 4, 2) == "DD";
    d.bottom = at(8, 4, 2) == "||" || at(8, 4, 2) == "DD" || (tile == 15 && at(8, 4, 3) == "/ /");
    d.left = side(1);
    d.right = side(8);
    return d;
}

TEST_F(Tiles, ArtIsEightPrintableCharactersARowAndDrawsTheOpenEdgeTable) {
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        for (int row = 1; row <= map::ART_ROWS; ++row) {
            std::string art = initial_row(tile, row);
            // Stops the test on a wrong length, because drawn_sides cuts the rows at fixed
            // positions and substr throws when it starts past the end.
            ASSERT_EQ(art.size(), 8u);
            for (char ch : art)
                EXPECT_TRUE(ch >= 32 && ch <= 126) << "row " << row;
        }
        Drawn d = drawn_sides(tile);
        // Holds the hand-kept side tables against the drawing, in both directions: a tile missing
        // from a set fails just like one listed too many.
        EXPECT_EQ(d.top, has(map_support::OPEN_TOP, tile));
        EXPECT_EQ(d.bottom, has(map_support::OPEN_BOTTOM, tile));
        EXPECT_EQ(d.left, has(map_support::OPEN_LEFT, tile));
        EXPECT_EQ(d.right, has(map_support::OPEN_RIGHT, tile));
    }
}

TEST_F(Tiles, RoomsFillTileAndWaterAreDrawnAsTheyAreKnown) {
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        if (!has(map_support::ROOM_TILES, tile)) continue;
        SCOPED_TRACE("room tile " + std::to_string(tile));
        // Characters 4 to 6 of row 4 are the field numroom overwrites. They must be blank in the
        // art, or a room number would erase part of the drawing.
        EXPECT_EQ(initial_row(tile, 4).substr(3, 3), "   ");
        EXPECT_TRUE(map::is_room_tile(tile));
    }
    for (int tile : {1, 9, 17, 37})
        EXPECT_FALSE(map::is_room_tile(tile)) << tile;
    // The doors secret marks replace.
    EXPECT_EQ(initial_row(8, 1).substr(3, 2), "DD");
    EXPECT_EQ(initial_row(11, 1).substr(3, 2), "||");
    EXPECT_EQ(initial_row(12, 4)[0], 'D');
    EXPECT_EQ(initial_row(12, 5)[0], 'D');
    EXPECT_EQ(initial_row(13, 4)[7], 'D');
    EXPECT_EQ(initial_row(13, 5)[7], 'D');
    EXPECT_EQ(initial_row(14, 8).substr(3, 2), "DD");
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(initial_row(17, row), "        ");
    // WATER, set diagonally among the waves.
    const char* letters = "WATER";
    // Letter k stands in row 3 + k at index k: "W" starts row 3 and "R" is the fifth character of
    // row 7.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(initial_row(37, 3 + k)[static_cast<std::size_t>(k)], letters[k]);
}

TEST_F(Tiles, EveryKindHasRowsOfItsOwnAndTheFillTileOneSharedRow) {
    map::tileinit();
    // A set of pointers compares addresses and not text, so two rows that look alike still count
    // as two.
    std::set<const char*> rows;
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        if (tile == map::FILL_TILE) continue;
        for (int row = 1; row <= map::ART_ROWS; ++row)
            rows.insert(map::T[tile][row]);
    }
    // 38 kinds less the fill tile, eight rows each, make 296 different addresses. Fewer would mean
    // that two kinds share a row and a mark in one would show in the other.
    EXPECT_EQ(rows.size(), 37u * 8u);
    for (int row = 1; row <= map::ART_ROWS; ++row) {
        // These are pointer comparisons as well: all eight rows of the fill tile are the same
        // storage.
        EXPECT_EQ(map::T[17][row], map::T[17][1]);
        EXPECT_EQ(rows.count(map::T[17][row]), 0u);
    }
    // Kept before Cleartile binds T anew, because afterwards T no longer leads to the fill tile's
    // row.
    const char* fill_row = map::T[17][1];
    map::Cleartile();
    EXPECT_EQ(rows.count(map::T[1][1]), 0u);
    EXPECT_NE(map::T[1][1], fill_row) << "Cleartile's row is not the fill tile's";
}

TEST_F(Tiles, RebindingNeverChangesTheArtSoMarksComeBack) {
    map::tileinit();
    map::T[8][1][3] = 'S';
    map::T[12][4][0] = 'S';
    map::Cleartile();
    // Every tile shows blanks while Cleartile's binding is in force, although the store still
    // holds the two marks.
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile)
        for (int row = 1; row <= map::ART_ROWS; ++row)
            ASSERT_EQ(shown_row(tile, row), "        ") << tile << "/" << row;
    map::tileinit();
    EXPECT_EQ(shown_row(8, 1), " /-SD-\\ ");
    EXPECT_EQ(shown_row(12, 4), "S      |");
    EXPECT_EQ(shown_row(13, 4), "|      D") << "a mark in tile 12 stays off tile 13";
    // Binding a second time in a row must give the same picture; tileinit only sets pointers and
    // does not restore the initial art.
    map::tileinit();
    EXPECT_EQ(shown_row(8, 1), " /-SD-\\ ");
    for (int tile : {1, 15, 37})
        for (int row = 1; row <= map::ART_ROWS; ++row)
            EXPECT_EQ(shown_row(tile, row), initial_row(tile, row));
}

template <typename List> std::string slots(const List& list) {
    // Walks the slots in stored order, so a list with the same members in another order gives a
    // different text.
    std::string text;
    for (auto slot : list)
        text += " " + std::to_string(slot);
    return text;
}

// The fixed data of the tile set, every slot and every character, against a listing kept beside
// the tests (tests/fixtures/map/tile_set.txt). When the art, a list or a bar is changed on
// purpose, rewrite the listing to match; otherwise a difference here is a typo.
TEST_F(Tiles, ArtListsAndBarsMatchTheReferenceListing) {
    // Builds the text in the order the reference file has it: for each tile its art rows, then its
    // top and left lists, and the three bars at the end. The quotes make blanks at the ends of an
    // art row visible.
    std::ostringstream listing;
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
        listing << "tile " << tile << "\n";
        for (int row = 1; row <= map::ART_ROWS; ++row)
            listing << "  \"" << initial_row(tile, row) << "\"\n";
        listing << "  top" << slots(map::top_list(tile)) << "\n";
        listing << "  left" << slots(map::left_list(tile)) << "\n";
    }
    listing << "DATAfirstcol" << slots(map::DATAfirstcol) << "\n";
    listing << "DATAlastrow" << slots(map::DATAlastrow) << "\n";
    listing << "DATAlastcol" << slots(map::DATAlastcol) << "\n";
    std::string expected = testing_support::read_file(std::filesystem::path(VORLANTIC_FIXTURES) /
                                                      "map" / "tile_set.txt");
    // With an empty reference the loop below would not run at all, and the failure would be
    // reported as a listing that goes on.
    ASSERT_FALSE(expected.empty());
    std::istringstream want(expected);
    std::istringstream got(listing.str());
    std::string want_line;
    std::string got_line;
    // Compares line by line and stops at the first difference, so the message names the line to
    // look at instead of printing two whole listings.
    for (int line = 1; std::getline(want, want_line); ++line) {
        ASSERT_TRUE(std::getline(got, got_line)) << "listing ends before line " << line;
        ASSERT_EQ(got_line, want_line) << "line " << line;
    }
    // The loop only ends with the reference; this catches extra lines on the generated side.
    EXPECT_FALSE(std::getline(got, got_line)) << "listing goes on: " << got_line;
}

} // namespace
