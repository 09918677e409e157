// SPDX-License-Identifier: MIT
// The room writers: each furnishes part of a room (or the level's roaming monsters) from the
// table files and sends its text to the chosen outputs, opening and closing the module file
// around its own pieces.
#pragma once

#include "program/state.hpp"

#include <string>

namespace mod {

// Monsters: a table level rolled from level, then mlevel.
void monster();
// One kind of monster from the monster table of table level l, their number and hit points.
void mlevel(program::dos_int l);
// The roaming monster table: six monsters from one monster table.
void roaming();
// The monster table of table level l: level1.tbl to level10.tbl, 10 and above all level10.tbl.
std::string monster_table(program::dos_int l);

// Monsters with treasure: the monsters, then one to level treasure items, each in a container.
void monster_tr();
// Magic items from the four magic tables, more and stronger with level.
void magic();
// A container for the treasure item just written, perhaps trapped.
void container();
// t1 to t4 picks from magic1.tbl to magic4.tbl; a count of 0 or less opens nothing.
void table(program::dos_int t1, program::dos_int t2, program::dos_int t3, program::dos_int t4);
// t independent picks from the line table f, each written indented.
void table_c(const std::string& f, program::dos_int t);

// How many lines magic draws from each of the four magic tables at a monster level.
struct MagicCounts {
    program::dos_int tb1, tb2, tb3, tb4;
};
MagicCounts magic_counts(program::dos_int monster_level);

// The room's name, from rmname.tbl.
void roomname();
// The room's description, from descrpt.tbl.
void desc();
// A trap, from trap.tbl, under its heading.
void trap();
// One to ten items from contents.tbl, under their heading.
void contents();

} // namespace mod
