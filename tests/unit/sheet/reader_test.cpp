// SPDX-License-Identifier: MIT
#include "dlev/tiles.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using sheet::identify_block;
using sheet::ReadError;
using sheet::TileMatch;
using sheet_test::count_of;
using sheet_test::fixture;
using sheet_test::Grid;
using sheet_test::grid_of;
using sheet_test::map_text;
using sheet_test::module_text;
using sheet_test::number_rooms;
using sheet_test::on_disk;
using sheet_test::Put;

// Puts one tile in the map's top left cell and returns the first 8 lines of the written map, which
// are that cell's rows. The lines are still as wide as the map's text; identify cuts them to the
// cell.
std::vector<std::string> art_of(const Put& put) {
    Grid grid = grid_of(8);
    grid.at(1, 1) = put;
    std::vector<std::string> lines = sheet::split_lines(map_text(grid));
    return {lines.begin(), lines.begin() + 8};
}

// Needs at least 8 lines. The views point into art, which has to live until identify_block
// returns; here it does, as the caller holds it.
TileMatch identify(const std::vector<std::string>& art) {
    std::string_view rows[8];
    for (std::size_t k = 0; k < 8; ++k)
        rows[k] = std::string_view(art[k]).substr(0, 8);
    return identify_block(rows);
}

TEST(sheet_reader, EveryTileKindIsToldApartByItsArtAndMarks) {
    // The tiles that have a secret form. The rest are tried without the mark only.
    const int kinds_with_secret_doors[] = {8, 11, 12, 13, 14};
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile) {
        const bool room = dlev::is_room_tile(tile);
        // One, two and three digits, as the number's length changes the art; 105 has a 0 inside,
        // which must not be taken for an end or a gap.
        for (int number : {7, 42, 105, 414}) {
            for (bool secret : {false, true}) {
                bool can_be_secret = std::find(std::begin(kinds_with_secret_doors),
                                               std::end(kinds_with_secret_doors),
                                               tile) != std::end(kinds_with_secret_doors);
                // A tile without a room has no number to vary, so it is tried once, on the turn of
                // 7, and is then written with room 0.
                if ((secret && !can_be_secret) || (!room && number != 7)) continue;
                SCOPED_TRACE("tile " + std::to_string(tile) + ", room " + std::to_string(number) +
                             (secret ? ", secret" : ""));
                TileMatch block = identify(art_of({tile, room ? number : 0, secret}));
                EXPECT_EQ(block.tile, tile);
                EXPECT_EQ(block.room, room ? number : 0);
                // Number and secret mark are checked together, since each changes characters of
                // the same block and must not disturb the reading of the other.
                EXPECT_EQ(block.secret, secret);
            }
        }
    }
}

TEST(sheet_reader, MarksWhereNoMarkGoesMakeAnUnknownBlock) {
    struct Case {
        const char* what;
        int tile;
        int room;
        int row, pos; // 1-based; 0 for no change
        char put;
    };
    const Case cases[] = {
        {"an S on a passage", 10, 0, 1, 4, 'S'},
        {"one S of the two", 8, 5, 1, 4, 'S'},
        {"an S on the round room, which has no secret door", 38, 5, 1, 4, 'S'},
        {"an S on a door tile 8 keeps", 8, 5, 4, 1, 'S'},
        {"a number with a gap", 12, 105, 4, 5, ' '},
        {"a number field left blank", 13, 0, 0, 0, ' '},
        {"a number beginning with 0", 14, 0, 4, 4, '0'},
        {"a digit in a passage", 9, 0, 4, 4, '7'},
        {"a stray character", 17, 0, 3, 3, '#'},
        {"water without its letters", 37, 0, 3, 1, '^'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A room tile given room 0 is written without a number, which is the whole fault in the
        // case of the blank number field.
        std::vector<std::string> art = art_of({c.tile, c.room, false});
        // The table counts lines and characters from 1 as the messages do, the strings from 0: row
        // 4, position 1 is art[3][0].
        if (c.row != 0)
            art[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.pos - 1)] = c.put;
        // For the number that begins with 0, the two characters after the 0 are blanked, so the
        // field holds that lone digit and nothing else can be at fault.
        if (c.room == 0 && dlev::is_room_tile(c.tile) && c.row == 4 && c.pos == 4)
            art[3].replace(4, 2, "  ");
        // Tile 0 stands for a block that matches no tile.
        EXPECT_EQ(identify(art).tile, 0);
    }
}

// Lines "Room <n>" over a line "----".
int headings_in(const std::string& bytes) {
    std::vector<std::string> lines = sheet::split_lines(bytes);
    int n = 0;
    // The bound is written k + 1 < size because lines[k + 1] is read; size - 1 would wrap around
    // for an empty list.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].rfind("Room ", 0) == 0 && lines[k].size() > 5 &&
            std::isdigit(static_cast<unsigned char>(lines[k][5])) && lines[k + 1] == "----")
            ++n;
    return n;
}

// Each fixture reads back whole: its map written out again gives the file's own map, and the
// module's parts are there as often as the file's text shows them.
TEST(sheet_reader, FixturesReadBackToTheirOwnMapAndEveryPartOfTheirModule) {
    struct Case {
        const char* name;
        sheet::Form form;
        int rows;
    };
    for (const Case& c :
         {Case{"small.mod", sheet::Form::disk, 8}, Case{"large.mod", sheet::Form::disk, 24},
          Case{"small.prn", sheet::Form::printer, 8}}) {
        SCOPED_TRACE(c.name);
        const std::string bytes = fixture(c.name);
        // An empty text would make the comparisons below meaningless, so a fixture that gives
        // nothing stops the test.
        ASSERT_FALSE(bytes.empty());
        sheet::Level level = sheet::read_level(bytes, c.name);
        EXPECT_EQ(level.form, c.form);
        // The loops below ask the map for c.rows rows, so the number has to be right before they
        // run.
        ASSERT_EQ(level.map.rows, c.rows);

        Grid grid = grid_of(c.rows);
        for (int r = 1; r <= c.rows; ++r)
            for (int col = 1; col <= 18; ++col) {
                const sheet::Cell& cell = level.map.at(r, col);
                // The cells go back into the form that map_text writes, number and secret mark
                // included, so a wrong reading of any of the three shows in the text.
                grid.at(r, col) = {cell.tile, cell.room, cell.secret};
            }
        const std::string map = map_text(grid);
        // The map stands at the very beginning of the file, so its text is compared with as many
        // bytes from there, line ends included.
        EXPECT_EQ(bytes.substr(0, map.size()), map);

        // No number may stand twice, and the largest has to equal the count. Together these leave
        // no gap: three different numbers from 1 up, with 3 the largest, can only be 1, 2 and 3.
        std::set<int> numbers;
        for (const sheet::Cell& cell : level.map.cells)
            if (cell.room != 0) {
                EXPECT_TRUE(numbers.insert(cell.room).second) << cell.room;
            }
        const int rooms = static_cast<int>(level.rooms.size());
        EXPECT_EQ(static_cast<int>(numbers.size()), rooms);
        // rbegin must not be read from an empty set.
        if (!numbers.empty()) {
            EXPECT_EQ(*numbers.rbegin(), rooms);
        }
        EXPECT_EQ(headings_in(bytes), rooms);

        // The level is read a second time here by plain stream input: the word LEVEL, then the
        // number after it.
        std::istringstream header(bytes.substr(bytes.find("LEVEL ")));
        std::string word;
        int dungeon = 0;
        header >> word >> dungeon;
        EXPECT_EQ(level.dungeon_level, dungeon);
        // The phrase is 24 characters long, so who is where the number begins. stoi stops at the
        // first character that is no digit, so the 6 characters may run into the next word.
        const std::size_t who = bytes.find("For characters of level ") + 24;
        EXPECT_EQ(level.character_level, std::stoi(bytes.substr(who, 6)));
        EXPECT_NE(level.note.find("The gamemaster should look over this module"),
                  std::string::npos);
        // The note is wrapped over lines in the file; joined again it must have single blanks
        // between its words.
        EXPECT_EQ(level.note.find("  "), std::string::npos);
        EXPECT_EQ(level.roaming.size(), 6u);

        // The totals are added up from the parsed rooms and later compared with how often the
        // file's raw text has the matching phrase, so a part that the reader drops or reads twice
        // changes one side only.
        int monsters = 0, stairs = 0, traps = 0, containers = 0, trapped = 0, empty = 0,
            contents = 0, items = 0;
        for (const sheet::Room& room : level.rooms) {
            monsters += static_cast<int>(room.monsters.size());
            stairs += room.stairs;
            traps += room.trapped;
            empty += room.empty;
            // Counts rooms that have a list, while items counts the entries of those lists.
            contents += !room.contents.empty();
            items += static_cast<int>(room.contents.size());
            for (const sheet::Treasure& heap : room.treasure) {
                // Container and trap belong to a heap and not to the room, so a room with two
                // heaps can add 2 to each.
                containers += !heap.container.empty();
                trapped += !heap.trap.empty();
                EXPECT_FALSE(heap.items.empty()) << "room " << room.number;
            }
            // An empty room may have no name, but one that is not marked empty needs one.
            if (!room.empty) {
                EXPECT_FALSE(room.name.empty()) << "room " << room.number;
            }
            for (const sheet::Monster& monster : room.monsters) {
                EXPECT_FALSE(monster.name.empty());
                EXPECT_GE(monster.hit_points, 1);
            }
        }
        EXPECT_EQ(monsters, count_of(bytes, "MONSTER:"));
        EXPECT_EQ(stairs, count_of(bytes, "There are stairs in this room"));
        EXPECT_EQ(traps, count_of(bytes, "There is a trap in this room."));
        EXPECT_EQ(containers, count_of(bytes, "These items are contained in "));
        // "has a trap" is the wording for treasure. A room's own trap reads "There is a trap in
        // this room", so neither phrase counts the other's.
        EXPECT_EQ(trapped, count_of(bytes, "has a trap"));
        EXPECT_EQ(empty, count_of(bytes, "****Empty Room****"));
        EXPECT_EQ(contents, count_of(bytes, "This room contains the following:"));
        // The count of lists would match even if each list kept just part of its entries; this
        // asks at least that some were read in the file.
        EXPECT_GT(items, 0);
    }
}

// The builder's golden module of a fixed seed on disk and on paper, each after the same map:
// the two forms differ in wrapping, indents and spelling, and read back the same.
TEST(sheet_reader, DiskAndPrinterFormsOfOneModuleReadAlike) {
    Grid grid = grid_of(8);
    // Twenty rooms, nine to a row, in rows 2, 4 and 6. For k = 19 the division gives row 2 + 2 * 2
    // = 6, the remainder column 2, and the odd k tile 14. Every fourth room has a secret door.
    for (int k = 0; k < 20; ++k)
        grid.at(2 + k / 9 * 2, 1 + k % 9) = {13 + k % 2, 0, k % 4 == 0};
    // The golden module describes 20 rooms, and a map with fewer or more would bring warnings
    // about rooms that one side lacks.
    ASSERT_EQ(number_rooms(grid), 20);
    const std::string golden = std::string(VORLANTIC_FIXTURES) + "/golden/module.";
    auto read_golden = [&](const char* form) {
        // Binary mode keeps the carriage returns, which text mode would drop on Windows.
        std::ifstream in(golden + form, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    sheet::Level disk = sheet::read_level(map_text(grid) + read_golden("mod"), "module.mod");
    sheet::Level paper = sheet::read_level(map_text(grid) + read_golden("prn"), "module.prn");
    EXPECT_EQ(disk.form, sheet::Form::disk);
    EXPECT_EQ(paper.form, sheet::Form::printer);
    EXPECT_EQ(disk.dungeon_level, paper.dungeon_level);
    EXPECT_EQ(disk.character_level, paper.character_level);
    EXPECT_EQ(disk.note, paper.note);
    // Sizes are asserted before each pair of lists is walked by one index, so that a list cut
    // short in one form fails and is not read past its end.
    ASSERT_EQ(disk.roaming.size(), paper.roaming.size());
    for (std::size_t k = 0; k < disk.roaming.size(); ++k) {
        EXPECT_EQ(disk.roaming[k].name, paper.roaming[k].name);
        EXPECT_EQ(disk.roaming[k].ar, paper.roaming[k].ar);
        EXPECT_EQ(disk.roaming[k].hit_dice, paper.roaming[k].hit_dice);
    }
    // Both forms could agree in reading nothing, so the count is also checked against the known
    // 20.
    ASSERT_EQ(disk.rooms.size(), 20u);
    ASSERT_EQ(paper.rooms.size(), 20u);
    for (std::size_t k = 0; k < disk.rooms.size(); ++k) {
        const sheet::Room& d = disk.rooms[k];
        const sheet::Room& p = paper.rooms[k];
        SCOPED_TRACE("room " + std::to_string(d.number));
        EXPECT_EQ(d.empty, p.empty);
        EXPECT_EQ(d.name, p.name);
        // The forms break their lines at different places, so the descriptions are equal only if
        // wrapping leaves no trace in what is read.
        EXPECT_EQ(d.description, p.description);
        ASSERT_EQ(d.monsters.size(), p.monsters.size());
        for (std::size_t m = 0; m < d.monsters.size(); ++m) {
            EXPECT_EQ(d.monsters[m].name, p.monsters[m].name);
            EXPECT_EQ(d.monsters[m].ar, p.monsters[m].ar);
            EXPECT_EQ(d.monsters[m].hit_points, p.monsters[m].hit_points);
        }
        ASSERT_EQ(d.treasure.size(), p.treasure.size());
        for (std::size_t t = 0; t < d.treasure.size(); ++t) {
            EXPECT_EQ(d.treasure[t].items, p.treasure[t].items);
            EXPECT_EQ(d.treasure[t].container, p.treasure[t].container);
            EXPECT_EQ(d.treasure[t].trap, p.treasure[t].trap);
        }
        EXPECT_EQ(d.trapped, p.trapped);
        EXPECT_EQ(d.trap, p.trap);
        EXPECT_EQ(d.contents, p.contents);
        EXPECT_EQ(d.stairs, p.stairs);
    }
    // The golden module's room 9 has two heaps, each in its container.
    const sheet::Room& nine = disk.rooms[8];
    ASSERT_EQ(nine.treasure.size(), 2u);
    EXPECT_EQ(nine.treasure[0].items, std::vector<std::string>{"2000 copper pieces"});
    // Items and containers are kept as they are written: the amount stays in the item's text and
    // the full stop stays on the container.
    EXPECT_EQ(nine.treasure[0].container, std::vector<std::string>{"a leather sack."});
    EXPECT_EQ(nine.treasure[1].items,
              (std::vector<std::string>{"Ring of warmth (1)", "Wand of sparks (1)"}));
}

// A treasure's container with its trap, a room's trap and stairs, on both forms.
TEST(sheet_reader, TrapsAndStairsReadOnBothForms) {
    Grid grid = grid_of(8);
    grid.at(2, 2) = {8, 0, false};
    grid.at(2, 4) = {8, 0, false};
    // The count is not needed, as the module below is written by hand for two rooms, but the call
    // is: it gives the tiles their numbers 1 and 2.
    number_rooms(grid);
    // The smallest header the test needs: a rule, the level, the character level, a note and a
    // roaming table with one monster.
    const std::string head = "========================================================\n\n\n"
                             "LEVEL 1\n\n\nFor characters of level 1 or higher\n\n\nNote.\n\n\n"
                             "ROAMING MONSTER TABLE:\n1.   Rat\n     AR:8   AD:1\n\n\n\n";
    struct Form {
        const char* name;
        std::string trap;
        std::string stairs;
    };
    // The printer's text spells treasure differently, puts a full stop after "trap" and breaks the
    // line before the trap's text, and its stairs line ends in a blank. The values wanted below
    // are the same for both.
    for (const Form& form :
         {Form{"disk",
               "The treasure has a trap (if applicable)-\n             A needle.\nIt stings.\n\n",
               "There are stairs in this room leading (to the surface or\nto a level below).\n\n"},
          Form{"printer",
               "The tresure has a trap. (if applicable)-\n          \nA needle.\nIt stings.\n \n",
               "There are stairs in this room leading (to the surface or \nto a level "
               "below).\n\n"}}) {
        SCOPED_TRACE(form.name);
        // Room 1 has a monster, a heap, a container and a trap one after the other, so each part
        // has to end where the next begins. Room 2 has stairs and nothing else.
        std::string text = head +
                           "\nRoom 1\n----\nVault\n\nDark.\nNumber of monsters in this room: 1\n"
                           "MONSTER:  Rat\n          AR: 8 AP: 3\n"
                           "There is also some treasure in this room.\nThere is the following:\n"
                           "12 gold pieces\nThese items are contained in a box.\n" +
                           form.trap + "\nRoom 2\n----\nStair\n\n" + form.stairs;
        // Both texts are stored by on_disk and read under one file name, so the wording is what
        // differs between the two runs.
        sheet::Level level = sheet::read_level(map_text(grid) + on_disk(text), "traps.mod");
        ASSERT_EQ(level.rooms.size(), 2u);
        const sheet::Room& vault = level.rooms[0];
        ASSERT_EQ(vault.monsters.size(), 1u);
        // Hit points come from the "AP:" value; the 8 beside it is "AR:".
        EXPECT_EQ(vault.monsters[0].hit_points, 3);
        ASSERT_EQ(vault.treasure.size(), 1u);
        EXPECT_EQ(vault.treasure[0].items, std::vector<std::string>{"12 gold pieces"});
        EXPECT_EQ(vault.treasure[0].container, std::vector<std::string>{"a box."});
        // Each line of the trap is an entry of its own. The indent and the blank line around it
        // leave nothing behind, and the trap does not run on into the heading of room 2.
        EXPECT_EQ(vault.treasure[0].trap, (std::vector<std::string>{"A needle.", "It stings."}));
        EXPECT_TRUE(level.rooms[1].stairs);
        EXPECT_EQ(level.rooms[1].name, "Stair");
    }
}

TEST(sheet_reader, TextFromDosBecomesValidUtf8) {
    Grid grid = grid_of(8);
    grid.at(2, 2) = {8, 0, false};
    number_rooms(grid);
    std::string module = module_text(1);
    // Byte 0x82 is an e with an acute accent in the DOS code page 437, the tab has to become a
    // blank, and the control character 0x01 has to vanish without leaving one.
    module.replace(module.find("Store room"), 10,
                   "Caf\x82\tof \x01"
                   "rats");
    // 0x1A marks the end of a text file under DOS, so what follows it is not part of the module.
    sheet::Level level = sheet::read_level(map_text(grid) + on_disk(module) +
                                               "\x1a"
                                               "garbage",
                                           "dos.mod");
    ASSERT_EQ(level.rooms.size(), 1u);
    // The accented letter is now two bytes of UTF-8, where the file had one.
    EXPECT_EQ(level.rooms[0].name, "Caf\u00e9 of rats");
}

std::vector<std::string> lines_of(const std::string& text) {
    return sheet::split_lines(text);
}

// Gives the first line that holds the needle, counted from 1 like the reader's own line numbers,
// or -1 if there is none.
int line_of(const std::string& text, const std::string& needle) {
    std::vector<std::string> lines = lines_of(text);
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find(needle) != std::string::npos) return static_cast<int>(k + 1);
    return -1;
}

// Cuts a file after n whole lines. Each line gets its CR LF back, since split_lines returns them
// without it; a text shorter than n lines is returned whole.
std::string first_lines(const std::string& text, int n) {
    std::string out;
    std::vector<std::string> lines = lines_of(text);
    for (int k = 0; k < n && k < static_cast<int>(lines.size()); ++k)
        out += lines[static_cast<std::size_t>(k)] + "\r\n";
    return out;
}

// n counts from 1. The lines after the missing one move up by one, which is the fault the map
// cases are after.
std::string without_line(const std::string& text, int n) {
    std::string out;
    std::vector<std::string> lines = lines_of(text);
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (static_cast<int>(k + 1) != n) out += lines[k] + "\r\n";
    return out;
}

// Changes the first occurrence alone and returns the text as it was if there is none. The warning
// that a case waits for would then be absent, and the case would fail.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Only a file that is not a level at all is refused: one that does not begin with a whole map.
// Whatever else is wrong is a warning naming its line, and the level is read around it.
TEST(sheet_reader, BrokenFilesNameTheirFaultAndItsLine) {
    Grid grid = grid_of(8);
    // The rooms get numbers 1 at row 2, column 1 and 2 at row 3, column 12. One is in the left
    // strip of the map and one in the right, and the messages below name these places.
    grid.at(2, 1) = {12, 0, false};
    grid.at(3, 12) = {8, 0, true};
    number_rooms(grid);
    const std::string map = map_text(grid);
    const std::string good = map + on_disk(module_text(2));
    // The unchanged file must read without a warning; otherwise a warning found later might not
    // come from the fault a case puts in.
    ASSERT_NO_THROW(sheet::read_level(good, "DLEV1.MOD"));
    EXPECT_TRUE(sheet::read_level(good, "DLEV1.MOD").warnings.empty());

    // Copied after the numbering, so the second room can be given the first one's number.
    Grid twice = grid;
    twice.at(3, 12).room = 1;
    std::string changed_block = map;
    changed_block[static_cast<std::size_t>(9 * 74 + 4)] = '#'; // line 10, column 5: map row 2
    std::string short_line = map;
    short_line.erase(19 * 74, 1); // line 20 (all blanks) one character short

    struct Case {
        const char* what;
        std::string bytes;
        // 0 stands for a fault of the whole file, whose message has no line number.
        int line;
        // The beginning of the message; what follows it in the real one is left open.
        std::string message;
    };
    const Case refused[] = {
        {"an empty file", "", 0, "the file is empty"},
        {"a text file", "Dear diary,\r\ntoday I built a dungeon.\r\n", 1, "not a module file"},
        {"a map cut short in its left strip", first_lines(good, 30), 30,
         "the map is cut short: the file ends after 30 lines"},
        {"a strip a line short", without_line(good, 10), 64,
         "the cut line follows 63 lines of the map"},
        {"a right strip cut short", first_lines(good, 85), 85,
         "the map is cut short: the right strip ends after 20 of its 64 lines"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        try {
            sheet::read_level(c.bytes, "DLEV1.MOD");
            // Reached if read_level returns, so a broken file that is accepted fails the test.
            ADD_FAILURE() << "read without an error";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
            // A line of 0 leaves the number out: "DLEV1.MOD: " and not "DLEV1.MOD:0: ".
            std::string expected = c.line > 0 ? "DLEV1.MOD:" + std::to_string(c.line) + ": "
                                              : std::string("DLEV1.MOD: ");
            EXPECT_EQ(std::string(error.what()).rfind(expected + c.message, 0), 0u) << error.what();
        }
    }

    // The module describes three rooms and the map shows two, so room 3 is the one too many.
    const std::string three = map + on_disk(module_text(3));
    const Case warned[] = {
        {"an unknown tile block", changed_block + on_disk(module_text(2)), 9,
         "unknown tile block at column 1 (map row 2, column 1): drawn as written"},
        {"nothing after the map", map, 0, "The module is missing: the file ends after the map."},
        {"no header after the map", map + "Hello\r\n", 130, "no module header"},
        {"no roaming monster table", replaced(good, "ROAMING MONSTER TABLE:", "ROAMERS"),
         line_of(good, "ROAMING"), "the roaming monster table expected here"},
        {"a room the map does not show", three, line_of(three, "Room 3"),
         "the module describes room 3, which the map does not show"},
        {"a module that ends before the map's last room", map + on_disk(module_text(1)), 0,
         "The module is cut short: the file ends in room 1 of 2."},
        {"a room the module does not describe", replaced(good, "\r\nRoom 1\r\n----\r\n", "\r\n"),
         12, "room 1 of the map (map row 2, column 1) has no entry in the module"},
        {"a room number twice on the map", map_text(twice) + on_disk(module_text(2)), 85,
         "room 1 stands twice on the map (map row 3, column 12, and map row 2, column 1)"},
        {"rooms out of order", replaced(good, "Room 2", "Room 3"), line_of(good, "Room 2"),
         "\"Room 3\" where room 2 comes next"},
        {"a monster count that lies",
         replaced(good, "Dust.\r\n",
                  "Dust.\r\nNumber of monsters in this room: 2\r\n"
                  "MONSTER:  Rat\r\n          AR: 8 AP: 3\r\n"),
         line_of(good, "Dust.") + 1, "room 1 lists 1 monsters where its count says 2"},
        {"a monster without its values",
         replaced(good, "Dust.\r\n",
                  "Dust.\r\nNumber of monsters in this room: 1\r\n"
                  "MONSTER:  Rat\r\n          AR: eight\r\n"),
         line_of(good, "Dust.") + 3, "a monster's \"AR:\" and \"AP:\" expected here"},
    };
    for (const Case& c : warned) {
        SCOPED_TRACE(c.what);
        // Declared outside the assertion, whose statement has a scope of its own, so that the
        // warnings can be looked at afterwards.
        sheet::Level level;
        ASSERT_NO_THROW(level = sheet::read_level(c.bytes, "DLEV1.MOD"));
        std::string all;
        bool found = false;
        for (const sheet::Warning& warning : level.warnings) {
            all += sheet::warning_text(level, warning) + "\n";
            // One warning with the right line and beginning is enough. Other warnings may stand
            // beside it, since a single fault can lead to several.
            found = found || (warning.line == c.line && warning.text.rfind(c.message, 0) == 0);
        }
        EXPECT_TRUE(found) << all;
        const std::string expected = (c.line > 0 ? "DLEV1.MOD:" + std::to_string(c.line) + ": "
                                                 : std::string("DLEV1.MOD: ")) +
                                     "warning: " + c.message;
        // The first check looks at the warning's fields, this one at the printed form, with the
        // file's name and the word "warning" in front. The full list is shown if either fails.
        EXPECT_NE(all.find(expected), std::string::npos) << all;
    }

    // Blanks an editor trimmed are put back.
    sheet::Level trimmed = sheet::read_level(short_line + on_disk(module_text(2)), "DLEV1.MOD");
    // The line that lost a blank is accepted without a warning, and both rooms are still found
    // after it.
    EXPECT_TRUE(trimmed.warnings.empty());
    EXPECT_EQ(trimmed.rooms.size(), 2u);
}

TEST(sheet_reader, AFileThatCannotBeReadIsNamed) {
    EXPECT_THROW(sheet::read_level_file("no-such-file.MOD"), ReadError);
    try {
        sheet::read_level_file(".");
    } catch (const ReadError& error) {
        // The message begins with the path as it was given, here a single dot, and has no line
        // number, as no line was read.
        EXPECT_EQ(std::string(error.what()), ".: is a folder, not a module file");
    }
}

} // namespace

namespace {

// An edited module with its rooms in reverse order: they are kept by number, each found, and a
// file of any length keeps its first warnings and counts the rest.
TEST(sheet_reader, RoomsOutOfOrderAreKeptByNumberAndWarningsCounted) {
    Grid grid = grid_of(8);
    // Columns 1, 3 and so on to 17 give nine rooms, so the map shows rooms 1 to 9.
    for (int c = 1; c <= 18; c += 2)
        grid.at(2, c) = {12, 0, false};
    const int rooms = number_rooms(grid);
    ASSERT_EQ(rooms, 9);
    // Asked for no rooms, module_text gives the text that comes before them, and the headings are
    // added by hand from 300 down to 1.
    std::string module = module_text(0);
    for (int n = 300; n >= 1; --n)
        module += "\nRoom " + std::to_string(n) + "\n----\nStore room\n";
    const sheet::Level level = sheet::read_level(map_text(grid) + on_disk(module), "DLEV1.MOD");
    ASSERT_EQ(level.rooms.size(), 300u);
    for (int n = 1; n <= 300; ++n) {
        // The room is looked up by its number and must exist before it is read through the pointer
        // on the next line.
        ASSERT_NE(level.room(n), nullptr) << n;
        EXPECT_EQ(level.room(n)->number, n);
        // The list itself is in order too: room n is at index n - 1, though the file has room 300
        // first.
        EXPECT_EQ(level.rooms[static_cast<std::size_t>(n - 1)].number, n);
    }
    // A number that no room has gives a null pointer, so callers have to check what room()
    // returns.
    EXPECT_EQ(level.room(301), nullptr);
    // Each of the 300 rooms out of order, and 291 that the map does not show.
    EXPECT_EQ(level.warnings.size(), sheet::Level::MAX_WARNINGS);
    // 300 - 9 = 291 rooms are unknown to the map, so 591 warnings in all. Those over the limit are
    // not stored but still counted, and the two numbers must add up to the full total.
    EXPECT_EQ(static_cast<long>(level.warnings.size()) + level.warnings_left_out, 300 + 291);
}

} // namespace
