// SPDX-License-Identifier: MIT
#include "flow/usage.hpp"

#include "platform/table_path.hpp"

#include <algorithm>

#ifndef VORLANTIC_VERSION
// The macro has to be a quoted literal, since version() joins it to the strings beside it without
// an operator.
#define VORLANTIC_VERSION "unknown"
#endif

namespace flow {
namespace {

// The --help text keeps within this many columns, a theme's line included.
constexpr std::size_t HELP_COLS = 79;
// Two spaces before the name and a name field of 16 columns make 18, so wrapped lines start under
// the first word of the description.
constexpr std::size_t THEME_INDENT = 18;

// The theme's line of the --help text: its name, then what it is, wrapped to the help's width.
std::string theme_line(const platform::Theme& theme) {
    // A name of 5 characters gets 11 spaces after it; one of 15 gets a single space and still ends
    // the field at column 18.
    std::string text =
        "  " + theme.name + std::string(std::max<std::size_t>(16 - theme.name.size(), 1), ' ');
    // Where the current output line begins within text: the size of text less this is the number
    // of columns used so far, a byte counting as a column.
    std::size_t line_start = 0;
    bool first = true;
    for (std::size_t at = 0; at < theme.about.size();) {
        // At the last word find returns npos, which min turns into the end of the description; at
        // then steps past the end and the loop stops.
        std::size_t end = std::min(theme.about.find(' ', at), theme.about.size());
        std::string word = theme.about.substr(at, end - at);
        at = end + 1;
        // Leading or doubled spaces give empty words; skipping them leaves one space between words
        // in the output.
        if (word.empty()) continue;
        // The 1 is the joining space: with 70 columns used, a word of 8 makes 79 and stays, a word
        // of 9 makes 80 and moves down. The first word is exempt, so it stays beside the name.
        if (!first && text.size() - line_start + 1 + word.size() > HELP_COLS) {
            text += "\n";
            // Taken after the newline but before the indent, so the indent counts towards the
            // width of the new line.
            line_start = text.size();
            text += std::string(THEME_INDENT, ' ');
        } else if (!first) {
            text += ' ';
        }
        text += word;
        first = false;
    }
    return text + "\n";
}

} // namespace

// The theme lines are gathered before the text is put together, so that an empty list drops the
// Themes heading with them. The choice needs its parentheses because + binds tighter than ?:.
std::string usage() {
    std::string themes;
    for (const platform::Theme& theme : platform::themes())
        themes += theme_line(theme);
    return "Usage: vorlantic [OPTION]...\n"
           "A random dungeon builder for gamemasters of pen-and-paper role-playing games.\n"
           "It runs in a terminal of at least 80x25: choose the map size and the output on\n"
           "its menu, then how many levels to build and, for each level, the level of the\n"
           "player characters. Given the options of a run without the dialogue, it builds\n"
           "the levels at once, with no terminal needed and a line a level on standard\n"
           "error.\n"
           "\n"
           "A run without the dialogue (--character-level is needed):\n"
           "      --size=SIZE        small (the default), medium or large\n"
           "      --disk             write each level to DLEV<n>.MOD (the default)\n"
           "      --printer          send each level to the default CUPS printer\n"
           "      --levels=N         build N levels, 1 to 32767 (default: as many as\n"
           "                           --character-level gives)\n"
           "      --character-level=LEVEL[,LEVEL]...\n"
           "                         the level of the player characters, 1 to 32767, for\n"
           "                           each dungeon level in turn; the last goes on\n"
           "\n"
           "Any run:\n"
           "  -C, --directory=DIR    write the files into DIR (made if missing)\n"
           "      --fresh            no table entry twice in a level while others are left\n"
           "      --seed=N           build the dungeon of seed N (0 to 4294967295) again:\n"
           "                           the same seed and answers give the same files; the\n"
           "                           closing notice names the seed of every run\n"
           "      --theme=NAME       play a themed set of tables (see below)\n"
           "  -h, --help             show this help and exit\n"
           "      --version          show the version and exit\n"
           "\n"
           "Files: with disk output each level is written to DLEV<n>.MOD; with printer\n"
           "output each level is one job on the default CUPS printer, or DLEV<n>.PRN where\n"
           "it cannot be printed. They go into the current folder, or the one -C names; a\n"
           "file of an earlier run that one of them replaces is kept as NAME~.\n"
           "Tables: each table file (level1.tbl ... contents.tbl) is looked for in the\n"
           "current folder first, then in the theme's folder, then among the tables\n"
           "installed with the program.\n"
           "Exit status: 0 when a run without the dialogue wrote every level; 1 after a\n"
           "run with the dialogue, or on a failure; 2 for a wrong command line.\n" +
           (themes.empty() ? std::string() : "\nThemes:\n" + themes) +
           "\nSee vorlantic(6) for more.\n";
}

std::string version() {
    return "vorlantic " VORLANTIC_VERSION "\n"
           "Copyright (C) 2026 The Vorlantic Quennick developers\n"
           "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace flow
