// SPDX-License-Identifier: MIT
// A level file as a gamemaster may have edited it, or as a stop left it, still makes its sheet:
// the fixtures of tests/fixtures/sheet/edited are small.mod with one edit each. An edit the
// tiles cannot read is drawn as written and named in a warning; nothing is refused.
#include "sheet/draw/key.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using sheet_test::fixture;

sheet::Level edited(const std::string& name) {
    return sheet::read_level(fixture("edited/" + name), name);
}

std::string warnings_of(const sheet::Level& level) {
    std::string all;
    for (const sheet::Warning& warning : level.warnings)
        all += sheet::warning_text(level, warning) + "\n";
    return all;
}

// Every cell of a but the ones listed is as in b.
void same_map_but(const sheet::Level& a, const sheet::Level& b,
                  std::vector<std::pair<int, int>> except) {
    ASSERT_EQ(a.map.rows, b.map.rows);
    for (int r = 1; r <= a.map.rows; ++r)
        for (int c = 1; c <= 18; ++c) {
            if (std::find(except.begin(), except.end(), std::make_pair(r, c)) != except.end())
                continue;
            EXPECT_EQ(a.map.at(r, c).tile, b.map.at(r, c).tile) << "map row " << r << ", col " << c;
            EXPECT_EQ(a.map.at(r, c).room, b.map.at(r, c).room) << "map row " << r << ", col " << c;
        }
}

TEST(sheet_edits, EachEditKindReadsWithTheWarningsItCalls) {
    const sheet::Level original = sheet::read_level(fixture("small.mod"), "small.mod");
    ASSERT_TRUE(original.warnings.empty()) << warnings_of(original);
    ASSERT_EQ(original.rooms.size(), 19u);
    struct Case {
        const char* file;
        std::vector<std::string> warnings; // each "line: text" as printed after the file name
        std::vector<std::pair<int, int>> changed; // map cells that differ from small.mod's
        std::size_t rooms;                        // entries read
    };
    const Case cases[] = {
        {"trimmed-lf.mod", {}, {}, 19},
        {"swapped.mod", {}, {{3, 1}}, 19},
        {"passage-blanked.mod", {}, {{3, 1}}, 19},
        {"door-added.mod",
         {":9: warning: unknown tile block at column 1 (map row 2, column 1): drawn as written"},
         {{2, 1}},
         19},
        {"door-removed.mod",
         {":9: warning: unknown tile block at column 65 (map row 2, column 9): drawn as written"},
         {{2, 9}},
         19},
        {"cut-after-map.mod",
         {": warning: The module is missing: the file ends after the map."},
         {},
         0},
        {"cut-in-room.mod",
         {": warning: The module is cut short: the file ends in room 5 of 19."},
         {},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        sheet::Level level;
        ASSERT_NO_THROW(level = edited(c.file));
        std::string expected;
        for (const std::string& warning : c.warnings)
            expected += c.file + warning + "\n";
        EXPECT_EQ(warnings_of(level), expected);
        same_map_but(level, original, c.changed);
        EXPECT_EQ(level.rooms.size(), c.rooms);
        for (std::size_t k = 0; k < level.rooms.size(); ++k)
            EXPECT_EQ(level.rooms[k].name, original.rooms[k].name) << "room " << k + 1;
    }

    EXPECT_EQ(edited("swapped.mod").map.at(3, 1).tile, 10);
    EXPECT_EQ(original.map.at(3, 1).tile, 15);
    EXPECT_EQ(edited("passage-blanked.mod").map.at(3, 1).tile, dlev::FILL_TILE);
}

TEST(sheet_edits, ABlockNoTileMatchesKeepsItsCharactersAndItsRoomNumber) {
    const sheet::Level level = edited("door-added.mod");
    ASSERT_EQ(level.map.unknown.size(), 1u);
    const sheet::UnknownBlock& block = level.map.unknown[0];
    EXPECT_EQ(block.row, 2);
    EXPECT_EQ(block.col, 1);
    EXPECT_EQ(block.line, 9);
    EXPECT_EQ(block.column, 1);
    EXPECT_EQ(block.room, 1);
    EXPECT_EQ(block.art[0], " /----\\ ");
    EXPECT_EQ(block.art[3], "|  1   D");
    EXPECT_EQ(block.art[4], "|      D");
    EXPECT_EQ(block.art[7], " \\-SS-/ ");
    // Its cell is rock to the plan; the plan carries the block to be drawn.
    EXPECT_EQ(level.map.at(2, 1).tile, dlev::FILL_TILE);
    const sheet::Plan plan = sheet::make_plan(level, false);
    ASSERT_EQ(plan.unknown.size(), 1u);
    for (const sheet::RoomMark& mark : plan.rooms)
        EXPECT_NE(mark.number, 1);
}

// The map as drawn at twenty pixels a square: whether the square (x, y) holds ink.
class MapPicture {
  public:
    static constexpr int SCALE = 20;

    MapPicture(const sheet::Plan& plan)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 144 * SCALE, 64 * SCALE)) {
        cairo_t* cr = cairo_create(surface_);
        cairo_scale(cr, SCALE, SCALE);
        sheet::draw_map(cr, plan);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~MapPicture() { cairo_surface_destroy(surface_); }
    // The darkest pixel of the square, 0 black to 1 white, away from its edges, where a wall
    // of the square beside it may reach.
    double darkest(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        double least = 1;
        for (int py = y * SCALE + INSET; py < (y + 1) * SCALE - INSET; ++py)
            for (int px = x * SCALE + INSET; px < (x + 1) * SCALE - INSET; ++px) {
                const unsigned char* p = data + py * stride + px * 4;
                least = std::min(least, (p[0] + p[1] + p[2]) / (3 * 255.0));
            }
        return least;
    }

  private:
    static constexpr int INSET = SCALE / 5;
    cairo_surface_t* surface_;
};

TEST(sheet_edits, AnUnknownBlockIsDrawnCharacterByCharacterOverFloor) {
    const sheet::Level level = edited("door-added.mod");
    const MapPicture gamemaster(sheet::make_plan(level, false));
    const MapPicture players(sheet::make_plan(level, true));
    // The block is map row 2, column 1: squares x 0..7, y 8..15. Its characters by square.
    struct Square {
        int x, y;
        const char* what;
        bool gamemaster_ink;
        bool players_ink;
    };
    const Square squares[] = {
        {7, 11, "the D added", true, true},      {0, 10, "the wall's |", true, true},
        {3, 11, "the number 1", true, false},    {3, 15, "the secret door's S", true, false},
        {2, 10, "a blank inside", false, false}, {4, 13, "a blank inside", false, false},
    };
    for (const Square& s : squares) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(gamemaster.darkest(s.x, s.y) < 0.5, s.gamemaster_ink)
            << gamemaster.darkest(s.x, s.y);
        EXPECT_EQ(players.darkest(s.x, s.y) < 0.5, s.players_ink) << players.darkest(s.x, s.y);
    }
    // The block's blanks are floor (white, lighter than the rock beside the block).
    EXPECT_GT(gamemaster.darkest(2, 10), 0.95);
    EXPECT_LT(gamemaster.darkest(9, 9), 0.8);
}

// The key's blocks, counted as they are made.
int key_blocks(cairo_t* cr, const sheet::Level& level) {
    class Count final : public sheet::KeyReader {
      public:
        int blocks = 0;
        void begin_block(sheet::KeyBlock) override { ++blocks; }
        void piece(sheet::Piece) override {}
        void end_block() override {}
    } count;
    sheet::KeySettings settings;
    settings.width = 400;
    sheet::make_key(cr, level, nullptr, settings, count);
    return count.blocks;
}

TEST(sheet_edits, AModuleMissingOrCutShortIsSaidOnTheMapAndInTheKey) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(surface);
    const sheet::Level missing = edited("cut-after-map.mod");
    EXPECT_FALSE(missing.header);
    EXPECT_EQ(sheet::subtitle_of(missing, sheet::make_plan(missing, false)),
              "The module is missing: the file ends after the map.");
    EXPECT_EQ(sheet::subtitle_of(missing, sheet::make_plan(missing, true)), "players\u2019 map");
    EXPECT_EQ(key_blocks(cr, missing), 0);

    const sheet::Level cut = edited("cut-in-room.mod");
    EXPECT_TRUE(cut.header);
    EXPECT_EQ(sheet::subtitle_of(cut, sheet::make_plan(cut, false)),
              "For characters of level 9 or higher \u2014 The module is cut short: the file ends "
              "in room 5 of 19.");
    // The note, the roaming monsters, five rooms and the notice at the end.
    EXPECT_EQ(key_blocks(cr, cut), 2 + 5 + 1);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
