// SPDX-License-Identifier: MIT
#include "map/marks.hpp"
#include "map_support.hpp"
#include "platform/random.hpp"

namespace {

using map_support::initial_row;
using Marks = map_support::MapTest;

// Every row of the store that differs from the initial art, as "tile/row: text".
std::vector<std::string> changed_rows() {
    // Reads the store directly instead of going through T, so the result does not depend on what
    // the art table is bound to at the moment.
    std::vector<std::string> changed;
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile)
        for (int row = 1; row <= map::ART_ROWS; ++row) {
            // The length of 8 is given, so the text is cut by count and not by a terminator.
            std::string now(
                map::art_store[static_cast<std::size_t>(map::store_row(tile, row))].data(), 8);
            if (now != initial_row(tile, row))
                changed.push_back(std::to_string(tile) + "/" + std::to_string(row) + ": " + now);
        }
    return changed;
}

TEST_F(Marks, SecretDoorOnOneRollInTenForTheRoomKindsWithADoor) {
    struct Case {
        int tile;
        std::vector<std::string> marked; // rows changed by a roll of 19 or 20
    };
    const Case cases[] = {
        {8, {"8/1:  /-SS-\\ "}},
        {11, {"11/1:  /-SS-\\ "}},
        {12, {"12/4: S      |", "12/5: S      |"}},
        {13, {"13/4: |      S", "13/5: |      S"}},
        {14, {"14/8:  \\-SS-/ "}},
        {38, {}},
        {9, {}},
        {37, {}},
    };
    for (const Case& c : cases) {
        // 18 and 19 sit on either side of the threshold; 19 and 20 out of 20 make the one in ten.
        for (int roll : {1, 18, 19, 20}) {
            SCOPED_TRACE("tile " + std::to_string(c.tile) + ", roll " + std::to_string(roll));
            // Marks stay in the store, so without a reset the mark of one case would show up in
            // the next.
            map::reset();
            // seed_rolling leaves the generator seeded. The first draw below stands for the one
            // secret makes, and the second is what must follow it. Seeding again gives secret the
            // same start.
            std::uint32_t seed = map_support::seed_rolling(20, roll);
            platform::next_random();
            int after = platform::next_random();
            platform::seed_random(seed);
            map::i = c.tile;
            map::secret();
            EXPECT_EQ(platform::next_random(), after) << "one roll on every call";
            EXPECT_EQ(changed_rows(), roll >= 19 ? c.marked : std::vector<std::string>{});
        }
    }
}

TEST_F(Marks, SecretMarkOnAMarkedKindChangesNothingMore) {
    map::i = 12;
    map_support::seed_rolling(20, 20);
    map::secret();
    std::vector<std::string> once = changed_rows();
    map_support::seed_rolling(20, 19);
    map::secret();
    EXPECT_EQ(changed_rows(), once);
}

// After 105, a 7 written without padding would read "705"; the field must become "7  ".
TEST_F(Marks, NumberFieldIsLeftAlignedAndLeavesNoDigitBehind) {
    struct Step {
        int number;
        const char* field;
    };
    // One kind numbered again and again: each number overwrites the whole field.
    const Step steps[] = {{105, "105"}, {7, "7  "}, {42, "42 "},
                          {999, "999"}, {1, "1  "}, {10, "10 "}};
    for (int tile : {8, 11, 12, 13, 14, 38}) {
        for (const Step& s : steps) {
            SCOPED_TRACE("tile " + std::to_string(tile) + ", room " + std::to_string(s.number));
            program::max_room = static_cast<program::dos_int>(s.number);
            map::numroom(static_cast<program::dos_int>(tile), 4);
            std::string row(
                map::art_store[static_cast<std::size_t>(map::store_row(tile, 4))].data(), 8);
            // The field is characters 4 to 6 of row 4. The three before it and the two after it
            // must still be the initial art.
            std::string drawn = initial_row(tile, 4);
            EXPECT_EQ(row, drawn.substr(0, 3) + s.field + drawn.substr(6));
            EXPECT_EQ(program::max_room, s.number + 1);
        }
    }
}

// An unchanged max_room shows that the ignored calls do not count a room either.
TEST_F(Marks, NumroomIgnoresOtherRowsAndOtherTiles) {
    program::max_room = 5;
    for (int row = 1; row <= 8; ++row)
        if (row != 4) map::numroom(8, static_cast<program::dos_int>(row));
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile)
        if (!map::is_room_tile(tile)) map::numroom(static_cast<program::dos_int>(tile), 4);
    EXPECT_EQ(program::max_room, 5);
    EXPECT_TRUE(changed_rows().empty());
}

} // namespace
