// SPDX-License-Identifier: MIT
// The book of a whole run: one PDF of the levels given, in order: a title page naming the levels
// and their characters' levels, the contents, then each level's map and key. Page numbers run
// through the book, the outline holds every level with its map, note, roaming monsters and
// rooms, and a room's stairs say to which level they lead. The levels are read again for each
// pass over them, so that no more than one is held at a time.
#pragma once

#include "sheet/draw/picture.hpp"
#include "sheet/out/output_file.hpp"
#include "sheet/out/paper.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <functional>
#include <string>
#include <vector>

namespace sheet {

// Reads the level of one of the book's files.
using LevelLoader = std::function<Level(const std::string& file)>;
// The plan a level is drawn from: a players' plan makes a book of the maps alone.
using PlanMaker = std::function<Plan(const Level& level)>;

struct BookSettings {
    Paper paper;
    Look look;
};

// A level as the book's front pages name it.
struct BookEntry {
    std::string file;
    int dungeon_level = 0;
    int character_level = 0;
    int rooms = 0;
};

// Where the stairs of entry k lead, among the book's levels: up to the surface from level 1,
// up to the level above and down to the level below where the book holds them. Empty when it
// holds neither.
std::string stairs_of(const std::vector<BookEntry>& entries, std::size_t k);
// The entry the stairs' line of entry k leads to (the level below, else the one above), or
// entries.size().
std::size_t stairs_target(const std::vector<BookEntry>& entries, std::size_t k);

// Writes the book of files; returns its number of pages.
int write_book(const std::vector<std::string>& files, const LevelLoader& load,
               const PlanMaker& plan_of, const BookSettings& settings, const Sink& sink);

} // namespace sheet
