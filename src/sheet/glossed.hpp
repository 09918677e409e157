// SPDX-License-Identifier: MIT
// A level read with the glosses of its monsters, found as the builder finds its tables: the
// working directory, then the theme chosen with --theme, then the installed set.
#pragma once

#include "sheet/read/glosses.hpp"
#include "sheet/read/reader.hpp"

namespace sheet {

// The glosses of the monster tables level1.tbl to level10.tbl, read once; a table that cannot
// be read gives none.
const Glosses& monster_glosses();

// read_level_file, the level's monsters glossed where its whole text is read.
Level read_glossed_level(const std::string& path, Detail detail);

} // namespace sheet
