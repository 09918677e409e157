// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "module/writer.hpp"
#include "module_sandbox.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"
#include "platform/text_file.hpp"
#include "support/screen.hpp"

#include <cstdlib>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace {

using module_test::BOTH_SINKS;
using module_test::ModuleSandbox;
using module_test::on_disk;
using module_test::Sink;
using module_test::sink_name;
using module_test::split_lines;
using testing_support::read_file;
using testing_support::write_file;

// Tests the writing of a dungeon level's module, from the question about the character level to
// the text of the rooms, in most tests on both sinks, the printer and the module file. A test
// picks a sink, sets the program's shared state, queues keys and calls mod::interior, then reads
// the screen and what output() returns. The keys have to be queued before the call, because a
// keyboard that runs out ends it with ProgramEnd; several tests use this to stop at a prompt and
// look at it. The last test drives a whole run through flow::run_program instead.
class Interior : public ModuleSandbox {
  protected:
    void SetUp() override {
        ModuleSandbox::SetUp();
        use_fixture_tables();
    }

    // The keys of one level: the character level and, with the printer, the RETURN of the
    // paper alignment.
    void reply_with(std::string_view reply) {
        screen.push_keys(reply);
        if (sink == Sink::printer) screen.push_keys("\r");
    }
};

// The header expected on paper, down to the blank lines before the roaming table. It is not the
// disk text with other line ends: the indents and the places where the lines break differ, so a
// change of wording has to be made in both functions.
std::string printer_header(const std::string& dungeon_level, const std::string& characters) {
    return "========================================================\r\n\r\n\r\n"
           "                          LEVEL " +
           dungeon_level +
           "\r\n\r\n\r\n"
           "                  For characters of level " +
           characters +
           " or higher\r\n\r\n\r\n"
           "The gamemaster should look over this module and find a suitable\r\n"
           "starting position as an entrance.  Also make any modifications to\r\n"
           "the dungeon map such as connecting unconnected rooms and\r\n"
           "passageways.  Possibly having teleports to the different parts\r\n"
           "or levels.  Something else that can be done is connecting by using\r\n"
           "a pencil, the underground waterways.  This can make running the\r\n"
           "dungeon interesting.\r\n\r\n\r\n";
}

// The header expected in the module file. It is written here with bare line feeds and passed
// through on_disk, so that it can be compared with the bytes of the file.
std::string disk_header(const std::string& dungeon_level, const std::string& characters) {
    return on_disk("========================================================\n\n\n"
                   "                         LEVEL " +
                   dungeon_level +
                   "\n\n\n"
                   "        For characters of level " +
                   characters +
                   " or higher\n\n\n"
                   "The gamemaster should look over this module and find a suitable\n"
                   "starting position as an entrance.  Also make any modifications\n"
                   "to the dungeon map such as connecting unconnected rooms and\n"
                   "passageways.  Possibly having teleports to the different parts\n"
                   "or levels.  Something else that can be done is connecting by\n"
                   "using a pencil, the underground waterways.  This can make running\n"
                   "the dungeon interesting.\n\n\n");
}

TEST_F(Interior, MonsterLevelIsAThirdOfTheCharacterLevelAndAtLeastOne) {
    // The division drops the remainder, so 6, 7 and 8 all give 2 and 32767 gives 10922. Below 3,
    // negative levels included, the result is held at 1.
    const std::pair<program::dos_int, program::dos_int> cases[] = {
        {7, 2}, {0, 1}, {-5, 1},  {-32768, 1}, {1, 1},   {5, 1},
        {6, 2}, {8, 2}, {30, 10}, {45, 15},    {99, 33}, {32767, 10922},
    };
    for (const auto& [characters, level] : cases) {
        SCOPED_TRACE(characters);
        EXPECT_EQ(mod::monster_level(characters), level);
    }
}

TEST_F(Interior, HeaderShowsTheReplyAsEnteredOnEitherOutput) {
    struct Case {
        const char* reply;
        const char* shown;
        program::dos_int level;
    };
    // Blanks around the number are dropped before it is shown: "  12  " appears as "12" and gives
    // monster level 12 / 3 = 4.
    const Case cases[] = {
        {"7\r", "7", 2},    {"1\r", "1", 1},       {" 5 \r", "5", 1},
        {"45\r", "45", 15}, {"  12  \r", "12", 4}, {"32767\r", "32767", 10922},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            // The sink has to be chosen before reply_with, which looks at it to decide whether a
            // RETURN for the paper is queued too.
            choose(chosen);
            program::sdunlevel = 3;
            reply_with(c.reply);
            mod::interior();
            EXPECT_EQ(program::level, c.level);
            std::string header =
                chosen == Sink::printer ? printer_header("3", c.shown) : disk_header("3", c.shown);
            std::string sent = output();
            EXPECT_EQ(sent.substr(0, header.size()), header);
            // The roaming table has to follow at once, which also proves that nothing extra stands
            // between it and the header.
            EXPECT_TRUE(sent.substr(header.size()).starts_with("ROAMING MONSTER TABLE:\r\n"));
        }
    }
}

TEST_F(Interior, QuestionIsAskedInYellowAndAnsweredInRed) {
    choose(Sink::disk);
    program::sdunlevel = 3;
    // The keyboard closes after the first key of the reply, leaving the question on screen.
    screen.push_keys("7");
    // The 7 has no RETURN after it, so the call is still reading the reply when the keys run out,
    // and the echoed digit is there to be checked.
    EXPECT_THROW(mod::interior(), platform::ProgramEnd);
    EXPECT_TRUE(testing_support::shows(
        screen, {{"", "", "", "", "    Dungeon level-3",
                  "    What level of characters will be going on this dungeon level?  7"},
                 {"", "", "", "", "    YYYYYYY YYYYYYY",
                  "    YYYY YYYYY YY YYYYYYYYYY YYYY YY YYYYY YY YYYY YYYYYYY YYYYYY  r"}}));
}

TEST_F(Interior, StatusLineNamesTheModuleFileInRed) {
    choose(Sink::disk);
    program::flname = "DLEV3.MOD";
    // The file is made before the call because the module is appended to it.
    platform::create_text_file("DLEV3.MOD");
    program::sdunlevel = 3;
    screen.push_keys("7\r");
    mod::interior();
    // The question is gone: the status line stands alone while the module is written.
    testing_support::Picture saving;
    // Fifteen rows, all blank but the last: index 14 is screen row 15, and the 24 blanks put the
    // text at column 25.
    saving.text.resize(15);
    saving.colours.resize(15);
    saving.text[14] = std::string(24, ' ') + "Saving module to file  DLEV3.MOD";
    saving.colours[14] = std::string(24, ' ') + "YYYYYY YYYYYY YY YYYY  rrrrrrrrr";
    EXPECT_TRUE(testing_support::shows(screen, saving));
    EXPECT_TRUE(paper.current().empty());
}

// A reply that gives no level stays unanswered: it is wiped, the question stays, and nothing
// is written for the level until a level from 1 to 32767 is given.
TEST_F(Interior, AReplyWithoutALevelIsAskedAgain) {
    // Each reply fails in its own way: nothing typed, letters, zero, a negative number, numbers
    // too large (32768 is just one past the top), and digits that come only after a letter.
    for (const char* reply : {"\r", "abc\r", "0\r", "-4\r", "99999\r", "32768\r", "  x12\r"}) {
        SCOPED_TRACE(reply);
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            choose(chosen);
            program::sdunlevel = 2;
            // The keyboard closes after the reply, with the question asked again on screen.
            screen.push_keys(reply);
            // A reply taken as a level would not bring the question back, so the checks on the
            // screen below tell a repeated question from a wait for paper.
            EXPECT_THROW(mod::interior(), platform::ProgramEnd);
            // The question fills 63 cells from column 5, so the reply starts at column 5 + 63 =
            // 68.
            EXPECT_EQ(screen.text(5, 6, 63),
                      "What level of characters will be going on this dungeon level?  ");
            // The 13 cells from column 68 to column 80, the rest of the row, must hold nothing of
            // the refused reply.
            EXPECT_EQ(screen.text(68, 6, 13), std::string(13, ' '));
            EXPECT_EQ(screen.text(5, 8, 56),
                      "The level of the characters is a number from 1 to 32767.");
            EXPECT_EQ(output(), "");

            // The sink starts empty again here, but sdunlevel is not set a second time: the header
            // below still expects level 2.
            choose(chosen);
            // The bad reply and a good one now go into a single call, which has to drop the first
            // and go on with 9, giving monster level 3.
            reply_with(std::string(reply) + "9\r");
            mod::interior();
            EXPECT_EQ(program::level, 3);
            EXPECT_TRUE(output().starts_with(chosen == Sink::printer ? printer_header("2", "9")
                                                                     : disk_header("2", "9")));
        }
    }
}

TEST_F(Interior, PrinterWaitsForAlignedPaperAndTakesTheKeyThatEndsIt) {
    choose(Sink::printer);
    screen.push_keys("7\r");
    EXPECT_THROW(mod::interior(), platform::ProgramEnd); // no key comes at the wait
    EXPECT_EQ(screen.text(1, 3, 43), "Please align printer paper and press RETURN");
    EXPECT_TRUE(paper.current().empty());

    choose(Sink::printer);
    // Keys for two levels are queued at once. The first call may take only "7", its RETURN and the
    // one RETURN for the paper.
    screen.push_keys("7\r"
                     "\r"
                     "9\r"
                     "x");
    mod::interior();
    EXPECT_EQ(program::level, 2);
    EXPECT_EQ(screen.text(30, 15, 18), "Printing module...");
    // Left over are the 9, its RETURN and the x. The second call then takes the x at the paper
    // prompt, which shows that a key other than RETURN ends the wait too.
    EXPECT_EQ(screen.keys_left(), 3u);
    program::sdunlevel = 2;
    // Without this the output would still begin with the first level's header, and the check on
    // the second would fail.
    clear_output();
    mod::interior();
    // The next level's question waits for its own answer.
    EXPECT_EQ(program::level, 3);
    EXPECT_TRUE(output().starts_with(printer_header("2", "9")));
    EXPECT_EQ(screen.keys_left(), 0u);
    EXPECT_FALSE(std::filesystem::exists("DLEV2.MOD"));
}

TEST_F(Interior, EveryRoomRollLandsInItsRow) {
    using mod::RoomKind;
    struct Row {
        int first, last;
        RoomKind kind;
    };
    // The rows join without a gap from 1 to 28, the range rolled for a room, so a changed boundary
    // shows up as a wrong kind on one side of it.
    const Row rows[] = {
        {1, 4, RoomKind::empty},    {5, 13, RoomKind::monsters}, {14, 20, RoomKind::treasure},
        {21, 21, RoomKind::stairs}, {22, 24, RoomKind::trap},    {25, 28, RoomKind::contents},
    };
    for (const Row& row : rows)
        for (int roll = row.first; roll <= row.last; ++roll) {
            SCOPED_TRACE(roll);
            EXPECT_EQ(mod::room_kind(roll), row.kind);
        }
}

TEST_F(Interior, AMapWithoutRoomsGetsHeaderAndRoamingTableOnly) {
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        reply_with("7\r");
        mod::interior();
        std::string sent = output();
        EXPECT_EQ(sent.find("Room "), std::string::npos);
        // The printer's text has a blank before the first of the closing line ends, the file's has
        // not.
        std::string closing = chosen == Sink::printer ? " \r\n\r\n\r\n" : "\r\n\r\n\r\n";
        // No seed is set here, so the last roaming entry may be any of the three that the fixture
        // table offers, and each of their endings is accepted.
        EXPECT_TRUE(sent.ends_with("AD:" + std::to_string(2) + "\r\n" + closing) ||
                    sent.ends_with("AD:" + std::to_string(3) + "\r\n" + closing) ||
                    sent.ends_with("AD:" + std::to_string(4) + "\r\n" + closing))
            << sent;
    }
}

TEST_F(Interior, RoomsAreNumberedOneToTheLastRoomOnTheMap) {
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        // The value is one past the number of the last room: 21 stands for rooms 1 to 20.
        program::room = 21;
        reply_with("30\r");
        mod::interior();
        std::vector<std::string> lines = split_lines(output());
        std::vector<std::string> headings;
        // A heading counts only between an empty line and a row of dashes, so other text that
        // starts with "Room " is passed over. The bounds keep both neighbours inside the vector.
        for (std::size_t at = 1; at + 1 < lines.size(); ++at)
            if (lines[at].starts_with("Room ") && lines[at - 1] == "\r\n" &&
                lines[at + 1] == "----\r\n")
                headings.push_back(lines[at]);
        ASSERT_EQ(headings.size(), 20u);
        for (std::size_t r = 0; r < headings.size(); ++r)
            EXPECT_EQ(headings[r], "Room " + std::to_string(r + 1) + "\r\n");
    }
}

// What follows a room's heading, by the kind its roll gives.
std::string kind_marker(mod::RoomKind kind, Sink sink) {
    switch (kind) {
    case mod::RoomKind::empty:
        return "****Empty Room****\r\n\r\n";
    case mod::RoomKind::monsters:
        return "Number of monsters in this room: ";
    // The same line as for monsters. The caller tells the two kinds apart by the sentence about
    // treasure that follows later in the room.
    case mod::RoomKind::treasure:
        return "Number of monsters in this room: ";
    case mod::RoomKind::stairs:
        // The printer's line keeps a blank before its line end where the file's line does not; the
        // contents line below differs in the same way.
        return sink == Sink::printer ? "There are stairs in this room leading (to the surface or "
                                       "\r\nto a level below).\r\n\r\n"
                                     : "There are stairs in this room leading (to the surface or"
                                       "\r\nto a level below).\r\n\r\n";
    case mod::RoomKind::trap:
        return "There is a trap in this room.\r\n";
    case mod::RoomKind::contents:
        return sink == Sink::printer ? "This room contains the following: \r\n"
                                     : "This room contains the following:\r\n";
    }
    // Reached only by a value outside the six kinds.
    return {};
}

TEST_F(Interior, EachRoomGetsWhatItsRollChooses) {
    const std::set<std::string> names = {"Guard room", "Store room", "Shrine", "Kitchen",
                                         "Barracks"};
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        std::set<mod::RoomKind> kinds;
        // Stairs come from a single roll in 28, so it takes many seeds before every kind can be
        // expected to turn up.
        for (std::uint32_t seed = 1; seed <= 120; ++seed) {
            SCOPED_TRACE(seed);
            choose(chosen);
            program::room = 2;
            // Character level 7: monster level 2, so the roaming table rolls its table level
            // and then one entry of three six times before the room's roll.
            platform::seed_random(seed);
            // The rolls before the room's are repeated here to predict its kind. Each takes one
            // value from the generator, so their number is what matters: seven, with the room's
            // roll as the eighth. If the writer rolls more or fewer times before the first room,
            // this has to follow.
            platform::roll(2);
            for (int entry = 0; entry < 6; ++entry)
                platform::roll(3);
            // For example, a generator value of 16838 would give 16838 * 28 / 32768 + 1 = 15, a
            // treasure room.
            mod::RoomKind kind = mod::room_kind(static_cast<int>(platform::roll(28)));
            kinds.insert(kind);
            // The prediction used up eight values, so the generator goes back to the same start
            // before the real call.
            platform::seed_random(seed);
            reply_with("7\r");
            mod::interior();
            std::string sent = output();
            std::string heading = "\r\nRoom 1\r\n----\r\n";
            std::size_t at = sent.find(heading);
            ASSERT_NE(at, std::string::npos);
            std::string room = sent.substr(at + heading.size());
            if (kind == mod::RoomKind::empty) {
                // An empty room has no name or description, and as the only room it ends the
                // output, so the whole rest is compared.
                EXPECT_EQ(room, kind_marker(kind, chosen));
                continue;
            }
            std::vector<std::string> lines = split_lines(room);
            ASSERT_GE(lines.size(), 3u);
            std::string name = lines[0].substr(0, lines[0].find_first_of("\r\n"));
            EXPECT_TRUE(names.contains(name)) << lines[0];
            EXPECT_EQ(lines[1], "\r\n");
            std::size_t marker = room.find(kind_marker(kind, chosen));
            ASSERT_NE(marker, std::string::npos);
            if (kind == mod::RoomKind::stairs) {
                EXPECT_TRUE(room.ends_with(kind_marker(kind, chosen)));
            }
            // Checked both ways: the sentence must be there in a treasure room and must be absent
            // from the other kinds.
            EXPECT_EQ(room.find("There is also some treasure") != std::string::npos,
                      kind == mod::RoomKind::treasure);
        }
        // Guards the test itself: if some kind never came up, its checks above would have passed
        // without being run.
        EXPECT_EQ(kinds.size(), 6u);
    }
}

TEST_F(Interior, ModuleIsAppendedAfterTheMapAlreadyInTheFile) {
    choose(Sink::disk);
    write_file("DLEV1.MOD", "the map\r\n");
    screen.push_keys("7\r");
    mod::interior();
    // Neither the level nor the file name is set in this test, so it relies on the sandbox
    // starting at level 1 with DLEV1.MOD.
    EXPECT_TRUE(output().starts_with("the map\r\n" + disk_header("1", "7")));
}

// The golden module of a fixed seed: 20 rooms, character level 7, the fixture tables. After an
// intended change, regenerate with VORLANTIC_UPDATE_GOLDEN=1 test_module --gtest_filter='*Golden*'.
TEST_F(Interior, GoldenModuleAtAFixedSeed) {
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        program::room = 21;
        platform::seed_random(1);
        reply_with("7\r");
        mod::interior();
        std::filesystem::path golden = module_test::fixtures() / "golden" /
                                       (chosen == Sink::printer ? "module.prn" : "module.mod");
        // With the variable set, the file is rewritten before it is compared, so an updating run
        // matches by construction and the new text has to be read by eye.
        if (std::getenv("VORLANTIC_UPDATE_GOLDEN") != nullptr) write_file(golden, output());
        EXPECT_EQ(output(), read_file(golden));
    }
}

// Builds the line that ends the message for a missing table. The places are asked of the platform,
// not spelled out, so the expected text follows whatever places are searched on the machine.
std::string looked_in() {
    std::string places;
    for (const std::string& place : platform::table_search_places())
        places += (places.empty() ? "" : ", ") + place;
    return "Looked in: " + places + "\n";
}

using ModuleRun = ModuleSandbox;

// Every table is checked before the first level: one that cannot serve ends the run with its
// message before any module file is made or any page printed.
TEST_F(ModuleRun, ABadTableEndsTheRunBeforeAnyLevel) {
    struct Case {
        const char* what;
        const char* table;
        std::function<void(const std::filesystem::path&)> make; // none: the table is missing
        std::string message;
    };
    // Incomplete entries count as none. The FIFO and the device link have to be refused by their
    // type: reading the first could wait forever for a writer, and the second never ends. The long
    // line is 4 * 1048576 + 1 characters without a line feed.
    const Case cases[] = {
        {"missing", "level1.tbl", nullptr, "\n\nFile cannot be opened: level1.tbl\n" + looked_in()},
        {"missing room names", "rmname.tbl", nullptr,
         "\n\nFile cannot be opened - rmname.tbl\n" + looked_in()},
        {"only an end marker", "level1.tbl", [](const auto& p) { write_file(p, "@\r\n"); },
         "Table file has no entries: level1.tbl\n"},
        {"three lines of a monster", "level7.tbl",
         [](const auto& p) { write_file(p, "Orc\n6\n1\n@\n"); },
         "Table file has no entries: level7.tbl\n"},
        {"one separator", "trap.tbl", [](const auto& p) { write_file(p, "*\nA pit.\n@\n"); },
         "Table file has no entries: trap.tbl\n"},
        {"a folder", "descrpt.tbl", [](const auto& p) { std::filesystem::create_directory(p); },
         "Not a regular file: descrpt.tbl\n"},
        {"a FIFO", "contents.tbl", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "Not a regular file: contents.tbl\n"},
        {"a link to a device", "magic4.tbl",
         [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "Not a regular file: magic4.tbl\n"},
        {"a line past the bound", "rmname.tbl",
         [](const auto& p) { write_file(p, std::string((4u << 20) + 1, 'x')); },
         "Table line too long in rmname.tbl\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_fixture_tables();
        // The good fixture table has to go first, or a folder, FIFO or link could not be made
        // under its name.
        std::filesystem::remove(c.table);
        if (c.make) c.make(dir / c.table);
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            program::reset();
            paper = platform::MemoryPrinter();
            platform::MemoryConsole fresh;
            platform::set_console(&fresh);
            // The keys of the two sinks differ only in the leading 5, which is what turns the
            // output to the disk.
            fresh.push_keys(chosen == Sink::disk ? "56" : "6");
            fresh.push_keys("1\r1\r\r");
            flow::RunResult run = flow::run_program();
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.message, c.message);
            EXPECT_TRUE(fresh.ended());
            EXPECT_FALSE(std::filesystem::exists("DLEV1.MOD"));
            EXPECT_TRUE(paper.jobs().empty());
            // The fresh console dies at the end of this pass, so the platform must not be left
            // pointing at it.
            platform::set_console(&screen);
        }
        // Clears away the folder, FIFO or link before the next case lays out the fixture tables
        // again. For a link, remove takes the link and not its target.
        std::filesystem::remove(c.table);
    }
}

} // namespace
