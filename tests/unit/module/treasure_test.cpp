// SPDX-License-Identifier: MIT
#include "module/writers.hpp"
#include "module_sandbox.hpp"
#include "platform/random.hpp"

#include <set>

namespace {

using module_test::BOTH_SINKS;
using module_test::ModuleSandbox;
using module_test::on_disk;
using module_test::Sink;
using module_test::sink_name;
using module_test::split_lines;
using testing_support::write_file;

// The tests here predict by replaying rolls: seed, roll past the monsters, roll what the treasure
// would, then set the seed again and run the writer. This works only while the rolls before the
// treasure are fixed in number and range.
class Treasure : public ModuleSandbox {
  protected:
    // The fixture set, with every monster table reduced to one guard alone, so the rolls of
    // the monsters before the treasure are always four: table level, entry, count, hit points.
    void SetUp() override {
        ModuleSandbox::SetUp();
        use_fixture_tables();
        // Must follow use_fixture_tables(), which would otherwise put the full monster tables back
        // over these.
        for (int t = 1; t <= 10; ++t)
            write_file("level" + std::to_string(t) + ".tbl", "Guard\r\n5\r\n1\r\n1\r\n@\r\n");
    }

    // Discards the four rolls. Those of 1 can have only one result but are made all the same, to
    // keep step with the generator call for call. program::level must be set first, because it is
    // the range of the first roll.
    static void roll_past_the_guard() {
        platform::roll(program::level);
        platform::roll(1);
        platform::roll(1);
        platform::roll(8);
    }

    // The output lines after the treasure heading.
    std::vector<std::string> treasure_lines() const {
        std::vector<std::string> lines = split_lines(output());
        // Matches only the start of the line, so the different line ends of the two outputs do not
        // matter.
        auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("There is the following:");
        });
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The early
        // return below then keeps heading + 1 from going past the end.
        EXPECT_NE(heading, lines.end());
        if (heading == lines.end()) return {};
        return {heading + 1, lines.end()};
    }
};

// The item line of a kind of 1 to 7, its numbers rolled in the order they are written.
std::string predicted_item(long long kind, long long level) {
    // Kind 1 is a fixed amount and takes no roll, while the other coins take one and gems and
    // jewelry two. The sums are made in long long, so they hold the true amount even at level
    // 10922, where copper comes to 10,922,000.
    switch (kind) {
    case 1:
        return std::to_string(level * 1000) + " copper pieces";
    case 2:
        return std::to_string(platform::roll(level * 1000)) + " silver pieces";
    case 3:
        return std::to_string(platform::roll(level * 750)) + " electrum pieces";
    case 4:
        return std::to_string(platform::roll(level * 250)) + " gold pieces";
    case 5:
        return std::to_string(platform::roll(level * 100)) + " platinum pieces";
    case 6: {
        long long count = platform::roll(4);
        // Count and worth are separate statements because the order of two rolls inside one
        // expression would not be fixed. Worth runs from 0 to 490: a roll of 50 gives 10 * 49.
        long long worth = 10 * (platform::roll(50) - 1);
        return std::to_string(count) + " gems worth " + std::to_string(worth) + " gold pieces";
    }
    default: {
        // At level 5 a roll of 4 gives 5 + 4 - 1 = 8 pieces. Their worth runs from 0 to 9900 in
        // steps of 100.
        long long count = level + platform::roll(4) - 1;
        long long worth = 100 * (platform::roll(100) - 1);
        return std::to_string(count) + " pieces of jewelry worth " + std::to_string(worth) +
               " gold pieces";
    }
    }
}

TEST_F(Treasure, ItemLinesFollowTheirRollsAtLowAndVeryHighLevels) {
    // 32 is the last level whose amounts fit 16 bits; 10922 comes from the highest character
    // level a reply can give.
    for (int level : {1, 5, 32, 33, 44, 10922}) {
        SCOPED_TRACE(level);
        // Level 44 is the first whose electrum range passes 32767: 43 * 750 is 32250, 44 * 750 is
        // 33000.
        program::level = static_cast<program::dos_int>(level);
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            choose(chosen);
            std::set<long long> kinds;
            // Seeds with few items keep the run short at the high levels.
            int tested = 0;
            for (std::uint32_t seed = 1; tested < 150; ++seed) {
                platform::seed_random(seed);
                roll_past_the_guard();
                long long items = platform::roll(level);
                // Skipped seeds do not count as tested, so the loop runs on until 150 suitable
                // ones are found. At level 10922 about one seed in 910 has 12 items or fewer.
                if (items > 12) continue;
                SCOPED_TRACE(seed);
                ++tested;
                if (level == 1) {
                    EXPECT_EQ(items, 1);
                }
                long long kind = platform::roll(12);
                // Recorded before the magic kinds are skipped, since the check after the loop
                // expects to have met all twelve.
                kinds.insert(kind);
                // Kinds from 8 up are magic items, which write several lines and have a test of
                // their own.
                if (kind >= 8) continue;
                // Goes on rolling from where the kind roll stopped, so it has to come before the
                // seed is set again.
                std::string item = predicted_item(kind, level);
                platform::seed_random(seed);
                clear_output();
                mod::monster_tr();
                std::vector<std::string> lines = treasure_lines();
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines[0], item + "\r\n");
                // An amount cut to 16 bits would show as negative: 33 * 1000 would turn into
                // -32536.
                EXPECT_EQ(item.find('-'), std::string::npos);
            }
            EXPECT_EQ(kinds.size(), 12u);
        }
    }
}

TEST_F(Treasure, HeadingFollowsTheMonstersAndEveryItemHasItsContainer) {
    program::level = 6;
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(seed);
            platform::seed_random(seed);
            roll_past_the_guard();
            long long items = platform::roll(6);
            platform::seed_random(seed);
            clear_output();
            mod::monster_tr();
            std::string sent = output();
            std::string heading = expected("There is also some treasure in this room.\r\n"
                                           "There is the following:\r\n",
                                           "There is also some treasure in this room.\n"
                                           "There is the following:\n");
            std::size_t at = sent.find(heading);
            ASSERT_NE(at, std::string::npos);
            // Also fails when there is no monster line at all, because npos is larger than any
            // position.
            EXPECT_LT(sent.find("MONSTER: "), at);
            long long containers = 0;
            // A container text may run over two lines, but only its first line begins this way, so
            // each container counts once.
            for (const std::string& line : treasure_lines())
                if (line.starts_with("These items are contained in ")) ++containers;
            EXPECT_EQ(containers, items);
        }
    }
}

TEST_F(Treasure, MagicCountsGrowWithTheMonsterLevel) {
    struct Row {
        program::dos_int level, tb1, tb2, tb3, tb4;
    };
    // The second count drops from 3 to 2 at level 8, just when the third table comes in, so the
    // total stays at 6. From level 13 on it is 9, however high the level.
    const Row rows[] = {
        {1, 1, 0, 0, 0},  {2, 2, 0, 0, 0},  {3, 2, 1, 0, 0},  {4, 2, 1, 0, 0},  {5, 3, 1, 0, 0},
        {6, 3, 2, 0, 0},  {7, 3, 3, 0, 0},  {8, 3, 2, 1, 0},  {9, 3, 2, 1, 0},  {10, 3, 2, 1, 0},
        {11, 3, 2, 1, 1}, {12, 3, 2, 2, 1}, {13, 3, 2, 2, 2}, {14, 3, 2, 2, 2}, {10922, 3, 2, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        mod::MagicCounts counts = mod::magic_counts(row.level);
        EXPECT_EQ(counts.tb1, row.tb1);
        EXPECT_EQ(counts.tb2, row.tb2);
        EXPECT_EQ(counts.tb3, row.tb3);
        EXPECT_EQ(counts.tb4, row.tb4);
    }
}

// Which magic table a fixture magic line came from: its name ends in "(n)".
std::string magic_tables_of(const std::vector<std::string>& lines, const std::string& indent) {
    std::string tables;
    for (const std::string& line : lines) {
        // Stops at the first line that is not a magic item instead of skipping it, so the result
        // covers one unbroken run from the start of the lines.
        if (!line.starts_with(indent)) break;
        // Takes the last parenthesis, so one earlier in the name does no harm.
        std::size_t open = line.rfind('(');
        if (open == std::string::npos) break;
        tables += line[open + 1];
    }
    return tables;
}

TEST_F(Treasure, MagicItemsComeInOrderFromTheFourTablesBeforeTheirContainer) {
    // At level 13 the counts are 3, 2, 2 and 2, which gives "111223344": nine lines, with the
    // container at index 9.
    program::level = 13;
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        int checked = 0;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            platform::seed_random(seed);
            roll_past_the_guard();
            // The number of items, rolled only to reach the kind roll after it. Seeds whose first
            // item is not magic are passed over.
            platform::roll(13);
            if (platform::roll(12) < 8) continue;
            SCOPED_TRACE(seed);
            platform::seed_random(seed);
            clear_output();
            mod::monster_tr();
            std::vector<std::string> lines = treasure_lines();
            std::string indent = chosen == Sink::printer ? "   " : "     ";
            ASSERT_GE(lines.size(), 10u);
            EXPECT_EQ(magic_tables_of(lines, indent), "111223344");
            EXPECT_TRUE(lines[9].starts_with("These items are contained in "));
            ++checked;
        }
        // Without this the test would pass even if no seed had led to a magic item.
        EXPECT_GT(checked, 0);
    }

    // Level 7 is the one row with three from the second table. No seed is needed, as the digits
    // depend on the tables and not on the entries picked.
    program::level = 7;
    choose(Sink::disk);
    mod::magic();
    EXPECT_EQ(magic_tables_of(split_lines(output()), "     "), "111222");
}

// In file order, as the rolls are used as indexes. The third container spans two lines but is a
// single entry.
const std::string CONTAINERS[] = {"a small wooden chest.\n", "a leather sack.\n",
                                  "an iron-bound coffer\nhidden under a loose flagstone.\n"};
const std::string CONTAINER_TRAPS[] = {"A poison needle in the lock.\n",
                                       "A blade springs from the lid.\n"};

TEST_F(Treasure, ContainersCarryATrapOnRollsOfSixteenOrLess) {
    std::set<long long> trap_rolls;
    for (Sink chosen : BOTH_SINKS) {
        SCOPED_TRACE(sink_name(chosen));
        choose(chosen);
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            SCOPED_TRACE(seed);
            platform::seed_random(seed);
            std::string printer_form = "These items are contained in ";
            std::string disk_form = printer_form;
            const std::string& box = CONTAINERS[platform::roll(3) - 1];
            printer_form += box;
            disk_form += box;
            long long trap_roll = platform::roll(100);
            trap_rolls.insert(trap_roll);
            // The trap text is rolled only when there is a trap, so a container uses two rolls
            // without one and three with one.
            if (trap_roll <= 16) {
                const std::string& trap = CONTAINER_TRAPS[platform::roll(2) - 1];
                printer_form += "The tresure has a trap. (if applicable)-\r\n          \r\n" + trap;
                disk_form += "The treasure has a trap (if applicable)-\n             " + trap;
            }
            // Comes after the container or trap text, which already ends in a line feed, and so
            // leaves a separating line in both forms.
            printer_form += " \r\n";
            disk_form += "\n";
            platform::seed_random(seed);
            clear_output();
            mod::container();
            ASSERT_EQ(output(), expected(printer_form, disk_form));
        }
    }
    // Both sides of the limit must have come up: 16 still sets a trap and 17 does not. Otherwise a
    // limit off by one could go unnoticed.
    EXPECT_TRUE(trap_rolls.contains(16));
    EXPECT_TRUE(trap_rolls.contains(17));
}

} // namespace
