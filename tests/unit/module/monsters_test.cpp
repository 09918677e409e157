// SPDX-License-Identifier: MIT
#include "module/writers.hpp"
#include "module_sandbox.hpp"
#include "platform/random.hpp"

#include <set>

namespace {

using module_test::BOTH_SINKS;
using module_test::ModuleSandbox;
using module_test::Sink;
using module_test::sink_name;
using testing_support::write_file;

using Monsters = ModuleSandbox;

// The three numbers stand in the order the table file has them. A monster's hit points are rolled
// from 1 to 8 x hd, and the number of monsters in the room from 1 to num.
struct Beast {
    std::string name;
    int ar, hd, num;
};

// A monster table in DOS line ends.
void write_monster_table(const std::string& file, const std::vector<Beast>& beasts) {
    // Each beast takes four lines, its name and then the three numbers, and a line with "@" closes
    // the table. The Orc below becomes the lines "Orc", "6", "2" and "1".
    std::string text;
    for (const Beast& b : beasts)
        text += b.name + "\r\n" + std::to_string(b.ar) + "\r\n" + std::to_string(b.hd) + "\r\n" +
                std::to_string(b.num) + "\r\n";
    write_file(file, text + "@\r\n");
}

TEST_F(Monsters, OrcFormsDifferBetweenPaperAndModuleFile) {
    write_monster_table("level1.tbl", {{"Orc", 6, 2, 1}});
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        platform::seed_random(5);
        // Follows the rolls of mlevel: the entry out of one, the count up to one, then the hit
        // points up to 8 x 2 = 16. The first two can only give 1 but are made so that the third
        // lines up.
        platform::roll(1);
        platform::roll(1);
        std::string hp = std::to_string(platform::roll(16));
        platform::seed_random(5);
        mod::mlevel(1);
        // Paper has one space after "MONSTER:" and none before "AP:", the file has two and one. On
        // paper the line break inside the entry is a bare "\n".
        EXPECT_EQ(output(), expected("Number of monsters in this room: 1\r\n"
                                     "MONSTER: Orc\n          AR: 6AP: " +
                                         hp + "\r\n",
                                     "Number of monsters in this room: 1\n"
                                     "MONSTER:  Orc\n          AR: 6 AP: " +
                                         hp + "\n"));
    }
}

TEST_F(Monsters, RollsTheEntryThenTheCountThenEachMonstersHitPoints) {
    const std::vector<Beast> beasts = {{"Troll", 4, 2, 5}, {"Giant bat", 8, 1, 1}};
    write_monster_table("level1.tbl", beasts);
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        std::set<long long> hit_points;
        bool fellows_differ = false;
        // Each seed is used twice: first to work out the expected text from the rolls, then, after
        // seeding again, to let mlevel make the same rolls. An additional roll or another order in
        // mlevel would shift the values and fail the comparison.
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(seed);
            platform::seed_random(seed);
            const Beast& b = beasts[static_cast<std::size_t>(platform::roll(2) - 1)];
            long long count = platform::roll(b.num);
            std::string printer_form =
                "Number of monsters in this room: " + std::to_string(count) + "\r\n";
            std::string disk_form =
                "Number of monsters in this room: " + std::to_string(count) + "\n";
            long long first_hp = 0;
            for (long long n = 1; n <= count; ++n) {
                // One roll for each monster, inside the loop. A single roll for the whole group
                // would leave fellows_differ false.
                long long hp = platform::roll(8 * b.hd);
                hit_points.insert(hp);
                if (n == 1) first_hp = hp;
                if (hp != first_hp) fellows_differ = true;
                std::string ar = std::to_string(b.ar);
                printer_form += "MONSTER: " + b.name + "\n          AR: " + ar +
                                "AP: " + std::to_string(hp) + "\r\n";
                disk_form += "MONSTER:  " + b.name + "\n          AR: " + ar +
                             " AP: " + std::to_string(hp) + "\n";
            }
            platform::seed_random(seed);
            clear_output();
            mod::mlevel(1);
            ASSERT_EQ(output(), expected(printer_form, disk_form));
        }
        // The set is sorted, so its ends are the lowest and highest hit points seen. 16 can only
        // come from the Troll with its two hit dice; the Giant bat stops at 8.
        EXPECT_EQ(*hit_points.begin(), 1);
        EXPECT_EQ(*hit_points.rbegin(), 16);
        EXPECT_TRUE(fellows_differ);
    }
}

// No seed is set because the outcome must not depend on a roll: a count of 0 and 8 x 0 hit points
// both have to come out as 1.
TEST_F(Monsters, NoHitDiceAndNoNumberGiveOneMonsterOfOneHitPoint) {
    write_monster_table("level1.tbl", {{"Slime", 9, 0, 0}});
    choose(Sink::disk);
    mod::mlevel(1);
    EXPECT_EQ(output(), module_test::on_disk("Number of monsters in this room: 1\n"
                                             "MONSTER:  Slime\n          AR: 9 AP: 1\n"));
}

TEST_F(Monsters, TableLevelsAboveNineAllReadTheTenthTable) {
    // 9 and 10 are the last levels with a table of their own; 11 and 32767, the largest signed
    // 16-bit value, must stay at the tenth.
    const std::pair<program::dos_int, const char*> cases[] = {
        {1, "level1.tbl"},   {2, "level2.tbl"},   {9, "level9.tbl"},
        {10, "level10.tbl"}, {11, "level10.tbl"}, {32767, "level10.tbl"},
    };
    for (const auto& [l, file] : cases) {
        SCOPED_TRACE(l);
        EXPECT_EQ(mod::monster_table(l), file);
    }

    // Each table holds one beast named after the table's number, so the output tells which file
    // was read.
    for (int t = 1; t <= 10; ++t)
        write_monster_table("level" + std::to_string(t) + ".tbl",
                            {{"Beast of table " + std::to_string(t), 5, 1, 1}});
    choose(Sink::disk);
    program::level = 12;
    std::set<long long> table_levels;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        platform::seed_random(seed);
        // The first roll of monster picks the table level from 1 to the dungeon level, here 12.
        // Results of 10, 11 and 12 all lead to level10.tbl.
        long long table_level = platform::roll(12);
        table_levels.insert(table_level);
        platform::seed_random(seed);
        clear_output();
        mod::monster();
        std::string beast = "Beast of table " + std::to_string(std::min(table_level, 10LL));
        // The line end belongs to the search text: without it "Beast of table 1" would also be
        // found in "Beast of table 10".
        ASSERT_NE(output().find("MONSTER:  " + beast + "\r\n"), std::string::npos) << seed;
    }
    // Makes sure that the 200 seeds reached all twelve levels, including the two above the last
    // table.
    EXPECT_EQ(table_levels.size(), 12u);
}

// Only level1.tbl is written, so neither function may need another table at level 1, whichever
// seed is used.
TEST_F(Monsters, AtLevelOneOnlyTheFirstTableIsRead) {
    write_monster_table("level1.tbl", {{"Rat", 7, 1, 4}, {"Bat", 8, 1, 6}});
    choose(Sink::disk);
    program::level = 1;
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        platform::seed_random(seed);
        ASSERT_NO_THROW(mod::monster());
        ASSERT_NO_THROW(mod::roaming());
    }
}

TEST_F(Monsters, RoamingTableHasSixEntriesFromOneTable) {
    // The tables differ in size, two, two and three entries, so the range of the entry rolls
    // depends on the table picked first.
    const std::vector<std::vector<Beast>> tables = {
        {{"Rat", 7, 1, 4}, {"Bat", 8, 1, 6}},
        {{"Orc", 6, 1, 3}, {"Gnoll", 5, 2, 2}},
        {{"Ghoul", 6, 2, 4}, {"Ogre", 5, 4, 1}, {"Wight", 5, 3, 2}},
    };
    for (std::size_t t = 0; t < tables.size(); ++t)
        write_monster_table("level" + std::to_string(t + 1) + ".tbl", tables[t]);
    program::level = 3;
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(seed);
            platform::seed_random(seed);
            // The table is rolled once, before the loop, and all six entries come from it. Entries
            // may repeat, as they must when a table has only two beasts.
            const std::vector<Beast>& table =
                tables[static_cast<std::size_t>(platform::roll(3) - 1)];
            std::string printer_form = "ROAMING MONSTER TABLE:\r\n";
            std::string disk_form = "ROAMING MONSTER TABLE:\n";
            for (int entry = 1; entry <= 6; ++entry) {
                const Beast& b = table[static_cast<std::size_t>(
                    platform::roll(static_cast<long long>(table.size())) - 1)];
                std::string head =
                    std::to_string(entry) + ".   " + b.name + "\n     AR:" + std::to_string(b.ar);
                // The hit dice are printed under "AD:", with two spaces before it on paper and
                // three in the file.
                printer_form += head + "  AD:" + std::to_string(b.hd) + "\r\n";
                disk_form += head + "   AD:" + std::to_string(b.hd) + "\n";
            }
            // Both forms close with three line ends, but on paper the first has a space before it.
            printer_form += " \r\n\r\n\r\n";
            disk_form += "\n\n\n";
            platform::seed_random(seed);
            clear_output();
            mod::roaming();
            ASSERT_EQ(output(), expected(printer_form, disk_form));
        }
    }
}

} // namespace
