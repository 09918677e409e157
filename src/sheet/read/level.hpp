// SPDX-License-Identifier: MIT
// A dungeon level as its module file tells it: the map read back into tiles, with the rooms'
// numbers and secret doors, and the module text read into its header, roaming monsters and
// rooms. Every output of the sheet program is made from this.
#pragma once

#include "dlev/layout.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace sheet {

using dlev::MAP_COLS;

// Which of the builder's two forms the file holds: the module file, or the printer stream.
enum class Form { disk, printer };

struct Cell {
    int tile = 17;       // tile number 1..38
    int room = 0;        // the number written into a room tile, 0 elsewhere
    bool secret = false; // the kind's door (tile 11: its passage entry) shows "S"
};

// A block of the map that no tile's art matches (a gamemaster's edit): its cell holds the fill
// tile, and the sheet draws the block from its own characters.
struct UnknownBlock {
    int row = 0; // map row and column
    int col = 0;
    int line = 0;                                // the file's line (from 1) of its top row
    int column = 0;                              // and the column (from 1) of its first character
    std::array<std::string, dlev::ART_ROWS> art; // its rows, eight characters each
    int room = 0; // a room number standing where a room tile has it, 0 if none
};

struct LevelMap {
    int rows = 0;            // map rows: 8, 16 or 24
    std::vector<Cell> cells; // rows x MAP_COLS, row by row
    std::vector<UnknownBlock> unknown;

    // Row 1..rows, column 1..MAP_COLS.
    const Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>((row - 1) * MAP_COLS + (col - 1))];
    }
    Cell& at(int row, int col) {
        return cells[static_cast<std::size_t>((row - 1) * MAP_COLS + (col - 1))];
    }
};

struct Roamer {
    std::string name;
    int ar = 0;
    int hit_dice = 0;
};

struct Monster {
    std::string name;
    int ar = 0;
    int hit_points = 0;
};

// One treasure heap: its item lines (coins, gems, jewelry or magic items), then the container
// that holds it and the container's trap, if any.
struct Treasure {
    std::vector<std::string> items;
    std::vector<std::string> container; // the words after "These items are contained in"
    std::vector<std::string> trap;      // empty when the container has none
};

struct Room {
    int number = 0;
    int line = 0; // line of its "Room n" heading in the file
    bool empty = false;
    std::string name;
    std::vector<std::string> description;
    std::vector<Monster> monsters;
    std::vector<Treasure> treasure;
    bool trapped = false;
    std::vector<std::string> trap;
    std::vector<std::string> contents;
    bool stairs = false;
};

// Something the reader met that the builder does not write but the sheet can still be made
// around: a gamemaster's edit, or a file cut short.
struct Warning {
    int line = 0; // of the file, from 1; 0 for the whole file
    std::string text;
};

struct Level {
    std::string file; // the name it was read from, for messages
    Form form = Form::disk;
    LevelMap map;
    bool header = true; // false when the module's header is missing
    int dungeon_level = 0;
    int character_level = 0;
    std::string note; // the gamemaster's note, one paragraph
    std::vector<Roamer> roaming;
    std::vector<Room> rooms; // by their numbers, each number once
    // Why the module is not whole, as a sentence for the sheet ("The module is missing: ..."),
    // or empty.
    std::string incomplete;
    std::vector<Warning> warnings; // the first MAX_WARNINGS
    long warnings_left_out = 0;    // and how many came after them

    static constexpr std::size_t MAX_WARNINGS = 100;
    // Keeps a warning: a file of any length holds the first ones and a count of the rest.
    void warn(int line, std::string text) {
        if (warnings.size() < MAX_WARNINGS)
            warnings.push_back({line, std::move(text)});
        else
            ++warnings_left_out;
    }

    // The room entry of number n, or nullptr.
    const Room* room(int n) const {
        // Most files hold room n at place n; an edited one may not.
        if (n >= 1 && n <= static_cast<int>(rooms.size()) &&
            rooms[static_cast<std::size_t>(n - 1)].number == n)
            return &rooms[static_cast<std::size_t>(n - 1)];
        auto found = std::lower_bound(rooms.begin(), rooms.end(), n,
                                      [](const Room& entry, int k) { return entry.number < k; });
        return found != rooms.end() && found->number == n ? &*found : nullptr;
    }
};

} // namespace sheet
