// SPDX-License-Identifier: MIT
// Where a table file is found: by its bare name in the working directory first, then in the
// chosen theme's folder, then in the program's data folder (share/games/vorlantic beside the
// games/ folder that holds the program, or the source tree's tables/ for a program run from
// its build folder). A theme is a folder of tables under themes/ in the data folder, with a
// line saying what it is in its about.txt.
#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {

// The path to open for the table of that bare name; the bare name itself when it is found
// nowhere (the open then fails and says so).
std::string find_table(const std::string& name);
// What stat(2) says of the file find_table finds, without opening it; false where none is
// there, or where the working directory's cannot be looked at (errno says why).
bool stat_table(const std::string& name, struct stat& status);
// The places find_table looks, in order, for the message of a missing table.
std::vector<std::string> table_search_places();

// A themed set shipped with the program.
struct Theme {
    std::string name;
    std::string about; // what the theme is, in a line
};

// The themes in the data folders, sorted by name.
std::vector<Theme> themes();
// Their names alone.
std::vector<std::string> theme_names();
// The names for a message that lists them: "crypt, flooded-caves", or "none".
std::string theme_list(const std::vector<std::string>& names);
// Why name is none of the themes named ("unknown theme 'x'; the themes are: ..."), or nullopt.
std::optional<std::string> unknown_theme(const std::string& name,
                                         const std::vector<std::string>& names);
// Plays the theme of that name: its folder is searched after the working directory. An empty
// name plays the shipped set alone. The name must be one themes() lists.
void set_theme(const std::string& name);

// The data folders searched after the working directory by a program at that path: the
// source tree's tables/ when the program lies in the build folder, otherwise the data folder
// as seen from the program's own folder (../share/games/vorlantic from games/) and then as
// installed under the prefix the program was built for.
std::vector<std::string> program_table_dirs(const std::string& program_path);
// Replaces the data folders searched after the working directory (tests keep the shipped
// tables out of reach with an empty list, or point at them).
void set_table_dirs(std::vector<std::string> dirs);
// Back to the program's own data folders.
void reset_table_dirs();

} // namespace platform
