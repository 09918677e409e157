// SPDX-License-Identifier: MIT
#include "module/table_file.hpp"
#include "module/writers.hpp"
#include "module_sandbox.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"

#include <functional>
#include <set>

namespace {

using module_test::BOTH_SINKS;
using module_test::ModuleSandbox;
using module_test::on_disk;
using module_test::Sink;
using module_test::sink_name;
using testing_support::write_file;

// The pick tests require each entry of a table to turn up within these seeds, so a much smaller
// number could fail them without any change in the reader.
constexpr std::uint32_t SEEDS = 120;

// A hundred characters and a line feed. It has to come back as one entry, not cut short or split
// into two.
const std::string LONG_LINE = std::string(50, 'L') + std::string(50, 'l') + "\n";

struct LineTable {
    const char* fixture;
    std::vector<std::string> entries; // the entry lines as read, in file order
};

// Entries within a table must differ, because the test counts the distinct ones it has seen.
// "Beta" under code 26 and "Two" without a marker have no line feed, as none is added to an
// unfinished last line. The NUL entry gives its length, 11, since a string built from the bare
// literal would stop after "Nul".
const LineTable LINE_TABLES[] = {
    {"rules/lines_end_marker.tbl", {"First\n", "Second\n", "Third\n"}},
    {"rules/lines_empty_entry.tbl", {"Before\n", "\n", "After\n"}},
    {"rules/lines_long.tbl", {"Short\n", LONG_LINE, "After the long line\n"}},
    {"rules/lines_crlf.tbl", {"Alpha\n", "Beta\n", "Gamma\n"}},
    {"rules/lines_lf.tbl", {"Alpha\n", "Beta\n", "Gamma\n"}},
    {"rules/lines_code26.tbl", {"Alpha\n", "Beta"}},
    {"rules/lines_no_marker.tbl", {"One\n", "Two"}},
    {"rules/lines_nul.tbl", {"Before\n", std::string("Nul\0inside\n", 11), "After\n"}},
};

using Reader = ModuleSandbox;

// Puts each fixture in place as magic1.tbl, checks its entry count, then predicts a pick by making
// the same roll over that count before the writer does.
TEST_F(Reader, LineTablesCountAndPickTheirEntryLinesAsRead) {
    for (const LineTable& table : LINE_TABLES) {
        SCOPED_TRACE(table.fixture);
        use_fixture(table.fixture, "magic1.tbl");
        EXPECT_EQ(mod::count_lines("magic1.tbl"), static_cast<long long>(table.entries.size()));
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            choose(chosen);
            std::set<std::string> seen;
            for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
                platform::seed_random(seed);
                long long s = platform::roll(static_cast<long long>(table.entries.size()));
                const std::string& entry = table.entries[static_cast<std::size_t>(s - 1)];
                // Starts the sequence again, so that the one roll table_c makes for its single
                // pick equals the roll just taken for the prediction.
                platform::seed_random(seed);
                clear_output();
                mod::table_c("magic1.tbl", 1);
                // The indent is part of the writer's form: three spaces on the printer, five on
                // disk. The entry follows as read, with or without its line feed.
                ASSERT_EQ(output(), expected("   " + entry, "     " + entry));
                seen.insert(entry);
            }
            // Shows that the first and last entries can be reached too; a range one too short
            // would leave one of them unseen.
            EXPECT_EQ(seen.size(), table.entries.size());
        }
    }
}

struct BlockTable {
    const char* fixture;
    std::vector<std::string> entries; // each entry's lines as read
};

// An entry may be empty and still counts as one. In the second table a roll of 1 must write
// nothing at all and a roll of 2 must write "X", so dropping the empty entry would shift the
// picks.
const BlockTable BLOCK_TABLES[] = {
    {"rules/block_remarks.tbl", {"A\nB\n", "C\n"}},
    {"rules/block_empty_entry.tbl", {"", "X\n"}},
};

// Goes through desc(), which adds no text of its own, so the output is the picked block alone and
// anything else from the file would show up as a difference.
TEST_F(Reader, BlockTablesWriteThePickedEntryOnlyAndNothingAroundIt) {
    for (const BlockTable& table : BLOCK_TABLES) {
        SCOPED_TRACE(table.fixture);
        use_fixture(table.fixture, "descrpt.tbl");
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            choose(chosen);
            std::set<std::string> seen;
            for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
                platform::seed_random(seed);
                long long s = platform::roll(static_cast<long long>(table.entries.size()));
                const std::string& entry = table.entries[static_cast<std::size_t>(s - 1)];
                platform::seed_random(seed);
                clear_output();
                mod::desc();
                ASSERT_EQ(output(), expected(entry, entry));
                seen.insert(entry);
            }
            EXPECT_EQ(seen.size(), table.entries.size());
        }
    }
}

// Names are compared with their line feed, because the reader keeps it.
bool same_entry(const mod::MonsterEntry& a, const mod::MonsterEntry& b) {
    return a.name == b.name && a.ar == b.ar && a.hd == b.hd && a.num == b.num;
}

// Four lines make one monster, so nine lines hold two groups and one line left over. The roll runs
// over the two complete groups only; if the leftover counted as a third, the predicted picks would
// no longer agree.
TEST_F(Reader, MonsterTablesReadGroupsOfFourLines) {
    struct Case {
        const char* fixture;
        std::vector<mod::MonsterEntry> entries;
    };
    const Case cases[] = {
        // The ninth line is a group of its own that never completes.
        {"rules/monsters_nine.tbl", {{"Orc\n", 6, 1, 3}, {"Troll\n", 4, 6, 1}}},
        // A numeric line of any length keeps the lines after it in place.
        {"rules/monsters_numeric.tbl", {{"Ogre\n", 12, 0, 1}, {"Long numbers\n", 7, 3, 2}}},
    };
    for (const Case& table : cases) {
        SCOPED_TRACE(table.fixture);
        use_fixture(table.fixture, "level1.tbl");
        std::set<std::string> seen;
        for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
            platform::seed_random(seed);
            long long s = platform::roll(static_cast<long long>(table.entries.size()));
            platform::seed_random(seed);
            mod::MonsterEntry picked = mod::pick_monster("level1.tbl");
            // A roll of s selects group s, so 2 means the second monster at index 1. On a mismatch
            // the fields read are printed.
            ASSERT_TRUE(same_entry(picked, table.entries[static_cast<std::size_t>(s - 1)]))
                << picked.name << picked.ar << " " << picked.hd << " " << picked.num;
            seen.insert(picked.name);
        }
        EXPECT_EQ(seen.size(), table.entries.size());
    }
}

TEST_F(Reader, NumericLinesReadAsDecimalNumbers) {
    struct Case {
        std::string_view line;
        program::dos_int value;
    };
    // Leading blanks and tabs are skipped, one sign is accepted, and digits are read up to the
    // first other character. Without a digit the value is 0, which is also why "- 5" gives 0: a
    // space follows the sign. Values wrap to 16 bits: 70000 - 65536 = 4464, and 32768 becomes
    // -32768.
    const Case cases[] = {
        {" 12 \n", 12},
        {"x\n", 0},
        {"\n", 0},
        {"\t-7 points\n", -7},
        {"+3\n", 3},
        {"70000\n", 4464},
        {"00000000000000000000000000000007\n", 7},
        {"- 5\n", 0},
        {"32768\n", -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(mod::numeric_line(c.line), c.value);
    }
}

// Rewrites the table between two picks under the same name, so the second pick must show the new
// text. The output is not cleared in between and therefore holds both lines, and the carriage
// returns in the second file leave no trace in its form.
TEST_F(Reader, EveryPickReadsTheTableAfresh) {
    choose(Sink::disk);
    write_file("magic1.tbl", "Old line\n@\n");
    mod::table_c("magic1.tbl", 1);
    write_file("magic1.tbl", "New line\r\n@\r\n");
    mod::table_c("magic1.tbl", 1);
    EXPECT_EQ(output(), on_disk("     Old line\n     New line\n"));
}

// The arguments are pick counts for the four tables in order. Only the first two tables are put in
// place here: with counts of 0 and -1 the others must not be opened, since a missing table would
// end the program.
TEST_F(Reader, TableWritesFromTheFourMagicTablesInOrderAndOpensOnlyThoseItNeeds) {
    use_fixture("rules/lines_lf.tbl", "magic1.tbl");
    write_file("magic2.tbl", "Second table\n@\n");
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        mod::table(3, 2, 0, -1);
        std::vector<std::string> lines = module_test::split_lines(output());
        ASSERT_EQ(lines.size(), 5u);
        std::string indent = chosen == Sink::printer ? "   " : "     ";
        std::string end = chosen == Sink::printer ? "\n" : "\r\n";
        // No seed is set, so the three picks from the first table may be any of its entries. The
        // second table has one entry, which makes its two lines exact.
        for (std::size_t at = 0; at < 3; ++at) {
            SCOPED_TRACE(lines[at]);
            EXPECT_TRUE(lines[at] == indent + "Alpha" + end || lines[at] == indent + "Beta" + end ||
                        lines[at] == indent + "Gamma" + end);
        }
        EXPECT_EQ(lines[3], indent + "Second table" + end);
        EXPECT_EQ(lines[4], indent + "Second table" + end);
    }
}

TEST_F(Reader, PickCountsOfZeroOrLessOpenNothing) {
    choose(Sink::disk);
    // No table has been written in this test, so an attempt to open one would throw. -32768 is the
    // lowest 16-bit value.
    for (int t : {0, -1, -32768}) {
        SCOPED_TRACE(t);
        EXPECT_NO_THROW(mod::table_c("magic1.tbl", static_cast<program::dos_int>(t)));
    }
    EXPECT_NO_THROW(mod::table(0, 0, 0, 0));
    EXPECT_EQ(output(), "");
}

// Builds the full message for a table that is nowhere to be found, joining the places in search
// order. Two places a and b give "Looked in: a, b" after the first line.
std::string missing(const std::string& first_line) {
    std::string places;
    for (const std::string& place : platform::table_search_places())
        places += (places.empty() ? "" : ", ") + place;
    return first_line + "Looked in: " + places + "\n";
}

// One writer call that must end the program: the tables present beforehand, the exact message, and
// the text that must already have reached each output.
struct FailCase {
    const char* what;
    std::function<void(ModuleSandbox&)> prepare; // the tables that do exist
    std::function<void()> call;
    std::string message;
    std::string printer_before; // what the writer has sent before it fails
    std::string disk_before;
};

// A function rather than a constant, so the search places are asked for while the test runs and
// not at program start. The room name table has a message of its own, with " - " where the others
// have a colon.
std::vector<FailCase> missing_tables() {
    auto nothing = [](ModuleSandbox&) {};
    return {
        {"magic1.tbl", nothing, [] { mod::table_c("magic1.tbl", 2); },
         missing("\n\nFile cannot be opened: magic1.tbl\n"), "", ""},
        {"magic2.tbl after magic1.tbl",
         [](ModuleSandbox&) { write_file("magic1.tbl", "Only line\r\n@\r\n"); },
         [] { mod::table(2, 1, 0, 0); }, missing("\n\nFile cannot be opened: magic2.tbl\n"),
         "   Only line\n   Only line\n", "     Only line\n     Only line\n"},
        {"rmname.tbl", nothing, [] { mod::roomname(); },
         missing("\n\nFile cannot be opened - rmname.tbl\n"), "", ""},
        {"descrpt.tbl", nothing, [] { mod::desc(); },
         missing("\n\nFile cannot be opened: descrpt.tbl\n"), "", ""},
        {"trap.tbl", nothing, [] { mod::trap(); }, missing("\n\nFile cannot be opened: trap.tbl\n"),
         "There is a trap in this room.\r\n", "There is a trap in this room.\n"},
        {"contents.tbl", nothing, [] { mod::contents(); },
         missing("\n\nFile cannot be opened: contents.tbl\n"),
         "This room contains the following: \r\n", "This room contains the following:\n"},
        {"level1.tbl in a room", nothing, [] { mod::mlevel(1); },
         missing("\n\nFile cannot be opened: level1.tbl\n"), "", ""},
        {"level1.tbl for the roaming monsters", nothing,
         [] {
             // roaming() takes the level from the program state, whereas mlevel() gets it as an
             // argument. At level 1 the table to open is level1.tbl.
             program::level = 1;
             mod::roaming();
         },
         missing("\n\nFile cannot be opened: level1.tbl\n"), "ROAMING MONSTER TABLE:\r\n",
         "ROAMING MONSTER TABLE:\n"},
        {"containr.tbl", nothing, [] { mod::container(); },
         missing("\n\nFile cannot be opened: containr.tbl\n"), "These items are contained in ",
         "These items are contained in "},
    };
}

TEST_F(Reader, AMissingTableEndsTheProgramAndKeepsWhatWasWritten) {
    for (const FailCase& c : missing_tables()) {
        SCOPED_TRACE(c.what);
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            // Empties the directory for each output, so a table from the previous case cannot
            // satisfy a call that must fail. This has to come before prepare, whose tables would
            // otherwise be deleted again.
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                std::filesystem::remove(entry.path());
            c.prepare(*this);
            choose(chosen);
            try {
                c.call();
                // Reached only when the call returns normally; without this line a writer that
                // carried on would pass unnoticed.
                ADD_FAILURE() << "the program went on";
            } catch (const platform::ProgramEnd& end) {
                EXPECT_EQ(std::string(end.what()), c.message);
            }
            // Checked after the exception: text sent before the failure has to survive it, such as
            // the two magic lines written before magic2.tbl was found missing.
            EXPECT_EQ(output(), expected(c.printer_before, c.disk_before));
        }
    }
}

TEST_F(Reader, AMissingContainerTrapTableEndsTheProgramAfterTheTrapLines) {
    use_fixture_tables();
    std::filesystem::remove("contrap.tbl");
    // A seed whose container roll sets a trap.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        platform::seed_random(seed);
        // The value is not needed, but container() makes this roll first to choose among three
        // containers. Leaving it out would test the wrong roll against 16.
        platform::roll(3);
        if (platform::roll(100) <= 16) break;
    }
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        platform::seed_random(seed);
        EXPECT_THROW(mod::container(), platform::ProgramEnd);
        std::string sent = output();
        std::string trap_lines =
            expected("The tresure has a trap. (if applicable)-\r\n          \r\n",
                     "The treasure has a trap (if applicable)-\n             ");
        // Keeps the subtraction below from wrapping around when less was sent than the trap lines
        // are long.
        ASSERT_GE(sent.size(), trap_lines.size());
        // Only the end is compared, as the text before it depends on which container the seed
        // picked.
        EXPECT_EQ(sent.substr(sent.size() - trap_lines.size()), trap_lines);
    }
}

// A fixture without a usable entry, the name under which the writer will look for it, and the text
// expected before the program ends.
struct EmptyCase {
    const char* fixture;
    const char* as;
    std::function<void()> call;
    std::string printer_before;
    std::string disk_before;
};

TEST_F(Reader, ATableWithoutEntriesEndsTheProgramNamingIt) {
    // What counts as empty depends on how a table is read: a block table needs more than one
    // separator to hold an entry, and three lines do not complete a monster. The writers fix the
    // file names they open, so one fixture serves under several names.
    const EmptyCase cases[] = {
        {"rules/lines_empty.tbl", "magic1.tbl", [] { mod::table_c("magic1.tbl", 1); }, "", ""},
        {"rules/lines_empty.tbl", "rmname.tbl", [] { mod::roomname(); }, "", ""},
        {"rules/lines_empty.tbl", "contents.tbl", [] { mod::contents(); },
         "This room contains the following: \r\n", "This room contains the following:\n"},
        {"rules/block_one_separator.tbl", "descrpt.tbl", [] { mod::desc(); }, "", ""},
        {"rules/block_no_separator.tbl", "trap.tbl", [] { mod::trap(); },
         "There is a trap in this room.\r\n", "There is a trap in this room.\n"},
        {"rules/monsters_three_lines.tbl", "level1.tbl", [] { mod::mlevel(1); }, "", ""},
        {"rules/monsters_three_lines.tbl", "level1.tbl",
         [] {
             program::level = 1;
             mod::roaming();
         },
         "ROAMING MONSTER TABLE:\r\n", "ROAMING MONSTER TABLE:\n"},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " as " + c.as);
        use_fixture(c.fixture, c.as);
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            choose(chosen);
            try {
                c.call();
                ADD_FAILURE() << "the program went on";
            } catch (const platform::ProgramEnd& end) {
                // The table was found but has nothing to pick, so the message names it and lists
                // no search places.
                EXPECT_EQ(std::string(end.what()),
                          std::string("Table file has no entries: ") + c.as + "\n");
            }
            EXPECT_EQ(output(), expected(c.printer_before, c.disk_before));
        }
        // Removed only after both outputs have used it, so the next case starts without it.
        std::filesystem::remove(c.as);
    }
}

} // namespace
