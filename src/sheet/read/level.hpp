// SPDX-License-Identifier: MIT
// A dungeon level as its module file tells it: the map read back into tiles, with the rooms'
// numbers and secret doors, and the module text read into its header, roaming monsters and
// rooms. Every output of the sheet program is made from this.
#pragma once

#include "dlev/layout.hpp"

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

struct LevelMap {
    int rows = 0;            // map rows: 8, 16 or 24
    std::vector<Cell> cells; // rows x MAP_COLS, row by row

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

struct Level {
    std::string file; // the name it was read from, for messages
    Form form = Form::disk;
    LevelMap map;
    int dungeon_level = 0;
    int character_level = 0;
    std::string note; // the gamemaster's note, one paragraph
    std::vector<Roamer> roaming;
    std::vector<Room> rooms;

    // The room entry of number n, or nullptr.
    const Room* room(int n) const {
        return n >= 1 && n <= static_cast<int>(rooms.size())
                   ? &rooms[static_cast<std::size_t>(n - 1)]
                   : nullptr;
    }
};

} // namespace sheet
