// SPDX-License-Identifier: MIT
// In a book, a room's stairs say to which of the book's levels they lead, and the line leads to
// that level's map.
#include "sheet/out/book.hpp"

#include <gtest/gtest.h>

namespace {

std::vector<sheet::BookEntry> book_of(std::vector<int> levels) {
    std::vector<sheet::BookEntry> entries;
    for (int level : levels)
        entries.push_back({"DLEV" + std::to_string(level) + ".MOD", level, 7, 10});
    return entries;
}

TEST(sheet_book, StairsLeadToTheLevelsTheBookHolds) {
    struct Case {
        std::vector<int> levels;
        std::size_t at;
        const char* stairs;
        std::size_t target;
    };
    const Case cases[] = {
        {{1, 2, 3}, 0, "down to level 2, or up to the surface.", 1},
        {{1, 2, 3}, 1, "down to level 3, or up to level 1.", 2},
        {{1, 2, 3}, 2, "up to level 2.", 1},
        {{1}, 0, "up to the surface.", 1},
        {{2, 3}, 0, "down to level 3.", 1},
        {{4}, 0, "", 1},
        {{3, 1, 2}, 1, "down to level 2, or up to the surface.", 2},
        {{2, 4, 5}, 0, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels.size()) + " levels, entry " + std::to_string(c.at));
        const std::vector<sheet::BookEntry> book = book_of(c.levels);
        EXPECT_EQ(sheet::stairs_of(book, c.at), c.stairs);
        EXPECT_EQ(sheet::stairs_target(book, c.at), c.target);
    }
}

} // namespace
