// SPDX-License-Identifier: MIT
// The monster tables' glosses: read after the line that ends a table, given to the monsters a
// level meets.
#include "sheet/read/glosses.hpp"

#include <gtest/gtest.h>

namespace {

TEST(sheet_glosses, OnlyTheLinesAfterTheTablesEndAreGlosses) {
    // The entries (name, AR, hit dice, number met) come first; a name in them is no gloss.
    const std::string table = "Bog hag: not a gloss, an entry\r\n5\r\n3\r\n1\r\n"
                              "@ the end of the table; remarks follow\r\n"
                              "Glosses, one a monster, as the lines below\r\n"
                              "Bog hag: a hag of the fens, curses, wants a child\r\n"
                              "Bog hag: a second gloss of the same name\n"
                              "  Marsh wisp :  a light over water, lures, wants the drowned  \n"
                              "No colon here\n"
                              ": a gloss without a name\n"
                              "Nameless:\n";
    sheet::Glosses glosses;
    sheet::read_glosses(table, glosses);
    const sheet::Glosses expected = {
        {"Bog hag", "a hag of the fens, curses, wants a child"},
        {"Marsh wisp", "a light over water, lures, wants the drowned"}};
    EXPECT_EQ(glosses, expected);
}

TEST(sheet_glosses, ALevelKeepsTheGlossesOfTheMonstersItMeetsAndNoOthers) {
    sheet::Level level;
    level.roaming = {{"Bog hag", 5, 3}};
    sheet::Room room;
    room.monsters = {{"Marsh wisp", 2, 7}, {"Unglossed eel", 1, 4}};
    level.rooms.push_back(room);
    const sheet::Glosses glosses = {
        {"Bog hag", "a hag"}, {"Marsh wisp", "a light"}, {"Stone troll", "not met here"}};
    sheet::attach_glosses(level, glosses);
    const std::map<std::string, std::string> expected = {{"Bog hag", "a hag"},
                                                         {"Marsh wisp", "a light"}};
    EXPECT_EQ(level.glosses, expected);
}

} // namespace
