// SPDX-License-Identifier: MIT
#include "module/writer.hpp"

#include "dlev/frame.hpp"
#include "module/deck.hpp"
#include "module/writers.hpp"
#include "platform/console.hpp"
#include "platform/random.hpp"
#include "printer/double_path.hpp"
#include "program/reply.hpp"
#include "program/screen.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mod {
namespace {

namespace frame = dlev::frame;
using printer::send;

constexpr std::size_t REPLY_CHARS = 80;
constexpr int ROOM_ROLLS = 28;

// The first roll of each row of rolls, and what the row holds.
struct RoomRow {
    int first_roll;
    RoomKind kind;
};
constexpr RoomRow ROOM_ROWS[] = {
    {1, RoomKind::empty},   {5, RoomKind::monsters}, {14, RoomKind::treasure},
    {21, RoomKind::stairs}, {22, RoomKind::trap},    {25, RoomKind::contents},
};

constexpr int QUESTION_COL = 5;
constexpr int QUESTION_ROW = 6;
constexpr int REPLY_COL = 68;
// With disk output the status line begins further left, the file's name after it in red.
constexpr int DISK_STATUS_COL = 25;
constexpr int FILE_NAME_COL = 48;

// A reply that gives no level from 1 to 32767 is wiped and the question asked again: nothing
// is written for the level until it has one. A screen costs one refresh, at the wait for the
// reply, rather than one for each of its lines.
program::dos_int ask_character_level() {
    using namespace platform;
    clrscr();
    gotoxy(QUESTION_COL, 5);
    textcolor(YELLOW);
    cprintf_frame("Dungeon level-%d", program::sdunlevel);
    gotoxy(QUESTION_COL, QUESTION_ROW);
    cprintf_frame("What level of characters will be going on this dungeon level? ");
    for (;;) {
        textcolor(RED);
        gotoxy(REPLY_COL, QUESTION_ROW);
        std::string reply = read_line(REPLY_CHARS);
        std::optional<program::dos_int> character_level = program::reply_level(reply);
        textcolor(YELLOW);
        if (character_level) return *character_level;
        gotoxy(REPLY_COL, QUESTION_ROW);
        cprintf("%s", std::string(reply.size(), ' ').c_str());
        gotoxy(QUESTION_COL, QUESTION_ROW + 2);
        cprintf("The level of the characters is a number from 1 to 32767.");
    }
}

// Without the dialogue the command line gave one level a dungeon level, the last repeated.
program::dos_int given_character_level() {
    const std::vector<program::dos_int>& given = program::character_levels;
    std::size_t at = static_cast<std::size_t>(program::sdunlevel) - 1;
    return given.at(std::min(at, given.size() - 1));
}

// The key that ends the wait is taken, so it answers nothing that follows.
void wait_for_paper() {
    platform::clrscr();
    platform::print_text("\n\nPlease align printer paper and press RETURN\n");
    platform::getch();
}

// Shown whole in one refresh: the file's name shows the line before it.
void show_status() {
    using namespace platform;
    clrscr();
    gotoxy(program::STATUS_COL, program::STATUS_ROW);
    if (program::pron == 1) cprintf("Printing module...");
    if (program::dsk == 1) {
        gotoxy(DISK_STATUS_COL, program::STATUS_ROW);
        cprintf_frame("Saving module to file ");
        gotoxy(FILE_NAME_COL, program::STATUS_ROW);
        textcolor(RED);
        cprintf("DLEV%d.MOD", program::sdunlevel);
        textcolor(YELLOW);
    }
}

// The paper and the module file wrap the note to the gamemaster differently.
void write_header(program::dos_int character_level) {
    std::string dungeon_level = std::to_string(program::sdunlevel);
    std::string characters = std::to_string(character_level);
    send({{frame::HEADER_RULE, 3},
          {frame::blanks(frame::LEVEL_INDENT_PAPER)},
          {frame::LEVEL},
          {dungeon_level, 3},
          {frame::blanks(frame::CHARACTERS_INDENT_PAPER)},
          {frame::CHARACTERS},
          {characters},
          {frame::OR_HIGHER, 3},
          {"The gamemaster should look over this module and find a suitable", 1},
          {"starting position as an entrance.  Also make any modifications to", 1},
          {"the dungeon map such as connecting unconnected rooms and", 1},
          {"passageways.  Possibly having teleports to the different parts", 1},
          {"or levels.  Something else that can be done is connecting by using", 1},
          {"a pencil, the underground waterways.  This can make running the", 1},
          {"dungeon interesting.", 3}},
         {frame::HEADER_RULE, "\n\n\n", frame::blanks(frame::LEVEL_INDENT_DISK), frame::LEVEL,
          dungeon_level, "\n\n\n", frame::blanks(frame::CHARACTERS_INDENT_DISK), frame::CHARACTERS,
          characters, frame::OR_HIGHER, "\n\n\n",
          "The gamemaster should look over this module and find a suitable\n",
          "starting position as an entrance.  Also make any modifications\n",
          "to the dungeon map such as connecting unconnected rooms and\n",
          "passageways.  Possibly having teleports to the different parts\n",
          "or levels.  Something else that can be done is connecting by\n",
          "using a pencil, the underground waterways.  This can make running\n",
          "the dungeon interesting.\n\n\n"});
}

void write_room_heading(int r) {
    std::string number = std::to_string(r);
    send({{"", 1}, {frame::ROOM}, {number, 1}, {frame::ROOM_RULE, 1}},
         {"\n", frame::ROOM, number, "\n", frame::ROOM_RULE, "\n"});
}

void write_empty_room() {
    send({{frame::EMPTY_ROOM, 2}}, {frame::EMPTY_ROOM, "\n\n"});
}

// The paper keeps the blank after "or" where the module file breaks the line.
void write_stairs() {
    send({{frame::STAIRS}, {" ", 1}, {frame::STAIRS_END, 2}},
         {frame::STAIRS, "\n", frame::STAIRS_END, "\n\n"});
}

void write_room(int r) {
    // The room's own roll comes before anything of it is written.
    RoomKind kind = room_kind(static_cast<int>(platform::roll(ROOM_ROLLS)));
    write_room_heading(r);
    if (kind == RoomKind::empty) {
        write_empty_room();
        return;
    }
    roomname();
    desc();
    switch (kind) {
    case RoomKind::monsters:
        monster();
        break;
    case RoomKind::treasure:
        monster_tr();
        break;
    case RoomKind::stairs:
        write_stairs();
        break;
    case RoomKind::trap:
        trap();
        break;
    case RoomKind::contents:
        contents();
        break;
    case RoomKind::empty:
        break;
    }
}

} // namespace

RoomKind room_kind(int roll) {
    RoomKind kind = ROOM_ROWS[0].kind;
    for (const RoomRow& row : ROOM_ROWS)
        if (roll >= row.first_roll) kind = row.kind;
    return kind;
}

program::dos_int monster_level(program::dos_int character_level) {
    program::dos_int level = static_cast<program::dos_int>(character_level / 3);
    return level < 1 ? program::dos_int{1} : level;
}

void interior() {
    program::dos_int character_level =
        program::dialogue ? ask_character_level() : given_character_level();
    if (program::pron == 1 && program::dialogue) wait_for_paper();
    new_decks();
    show_status();
    write_header(character_level);
    program::level = monster_level(character_level);
    roaming();
    for (int r = 1; r < program::room; ++r)
        write_room(r);
}

} // namespace mod
