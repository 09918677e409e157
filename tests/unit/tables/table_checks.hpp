// SPDX-License-Identifier: MIT
// The checks a table set must pass, read with the program's own reader wherever the table
// lookup finds each file: the shape of its family, the content rules that let any entry stand
// beside whatever the other tables put in the same room, and the rules across the files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace table_checks {

enum class Family { line, block, monster };

// What a table must look like: its family, how many entries at least, how long its entry
// lines may be (72 less what the module writes before them) and, for block tables, how long
// the first line of an entry may be and how many lines an entry holds.
struct Shape {
    std::string file;
    Family family;
    long long min_entries;
    std::size_t width;
    std::size_t first_width = 72;
    std::size_t min_lines = 1;
    std::size_t max_lines = 100;
    bool lower_case_start = false;
};

// The twenty tables of a set, each with its shape.
const std::vector<Shape>& shapes();
// The shape of the table of that file name; null for a name that is no table of the set.
const Shape* shape_of(const std::string& file);

// The problems of one table as the lookup finds it now, each as "file where: what".
std::vector<std::string> check_table_file(const Shape& shape);

// The problems of the whole set as the lookup finds it now: every table, and the rules across
// tables (monsters stronger and fewer level by level, each monster in one table only).
std::vector<std::string> check_set();

// The problems of a theme folder: only known tables in it, each passing the rules of the
// shipped table of its name, its monster tables inside the band of the shipped tables one
// level either side, and the set it makes over the shipped one keeping the monster curve.
// Leaves the lookup pointed at the theme over the shipped folder.
std::vector<std::string> check_theme(const std::filesystem::path& theme,
                                     const std::filesystem::path& shipped);

// The problems of a theme that leans on the shipped set: a table of the set it does not
// carry, or carries with half its entries or more as the shipped table has them, is played
// as shipped, and the theme is no longer itself at every character level.
std::vector<std::string> check_own_tables(const std::filesystem::path& theme,
                                          const std::filesystem::path& shipped);

// Average hit dice and number met of a monster table as the lookup finds it.
struct MonsterLevel {
    double hit_dice = 0;
    double met = 0;
};
MonsterLevel averages(const std::string& file);

// The name of the monster table of that level (1 to 10).
std::string monster_table(int level);

// One problem a line, "" for none.
std::string joined(const std::vector<std::string>& problems);

} // namespace table_checks
