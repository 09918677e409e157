// SPDX-License-Identifier: MIT
// The fixed texts that frame a level's module in a DLEV file, between which the texts from the
// tables stand: what the builder writes and the sheet reads the module by. The module file and
// the printer stream differ in a few blanks, and in the spelling of the container trap's line.
#pragma once

#include <string_view>

namespace dlev::frame {

// The header: a rule, the dungeon level, the character level, then the note.
constexpr std::string_view HEADER_RULE = "========================================================";
constexpr std::string_view LEVEL = "LEVEL ";
constexpr int LEVEL_INDENT_DISK = 25;
constexpr int LEVEL_INDENT_PAPER = 26;
constexpr std::string_view CHARACTERS = "For characters of level ";
constexpr std::string_view OR_HIGHER = " or higher";
constexpr int CHARACTERS_INDENT_DISK = 8;
constexpr int CHARACTERS_INDENT_PAPER = 18;

// The roaming monster table: six entries "n.   NAME", each followed by its "AR:n  AD:m" line.
constexpr std::string_view ROAMING_TABLE = "ROAMING MONSTER TABLE:";
constexpr std::string_view ROAMING_AFTER_NUMBER = ".   ";
constexpr std::string_view AR = "AR:";
constexpr std::string_view HIT_DICE = "AD:";
constexpr std::string_view HIT_POINTS = "AP:";

// A room: "Room n" over "----" after a blank line, then its entry.
constexpr std::string_view ROOM = "Room ";
constexpr std::string_view ROOM_RULE = "----";
constexpr std::string_view EMPTY_ROOM = "****Empty Room****";
constexpr std::string_view MONSTER_COUNT = "Number of monsters in this room:";
constexpr std::string_view MONSTER = "MONSTER:";
constexpr std::string_view TREASURE = "There is also some treasure in this room.";
constexpr std::string_view TREASURE_LIST = "There is the following:";
constexpr std::string_view CONTAINER = "These items are contained in ";
constexpr std::string_view CONTAINER_TRAP_DISK = "The treasure has a trap (if applicable)-";
constexpr std::string_view CONTAINER_TRAP_PAPER = "The tresure has a trap. (if applicable)-";
constexpr std::string_view STAIRS = "There are stairs in this room leading (to the surface or";
constexpr std::string_view STAIRS_END = "to a level below).";
constexpr std::string_view TRAP = "There is a trap in this room.";
constexpr std::string_view CONTENTS = "This room contains the following:";

// The first n of a run of blanks (n at most 40), for the indents above.
constexpr std::string_view blanks(int n) {
    return std::string_view("                                        ")
        .substr(0, static_cast<std::size_t>(n));
}

} // namespace dlev::frame
