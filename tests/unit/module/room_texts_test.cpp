// SPDX-License-Identifier: MIT
#include "module/writers.hpp"
#include "module_sandbox.hpp"
#include "platform/random.hpp"

#include <functional>
#include <set>

namespace {

using module_test::BOTH_SINKS;
using module_test::ModuleSandbox;
using module_test::Sink;
using module_test::sink_name;
using testing_support::write_file;

// Puts the fixture tables in place before each test, so the entry lists below can stand in for
// what the writers read.
class RoomTexts : public ModuleSandbox {
  protected:
    void SetUp() override {
        ModuleSandbox::SetUp();
        use_fixture_tables();
    }
};

// The entries of the fixture tables, as read.
const std::vector<std::string> ROOM_NAMES = {"Guard room\n", "Store room\n", "Shrine\n",
                                             "Kitchen\n", "Barracks\n"};
// One entry may hold several lines: the second is picked by a single roll and has to arrive whole,
// both lines of it. The order must match the table file, since a roll is turned straight into an
// index.
const std::vector<std::string> DESCRIPTIONS = {
    "The walls are damp and green with moss.\n",
    "Dust lies thick on the floor.\nFootprints lead to the far wall.\n",
    "A cold draught blows from a crack.\n"};
const std::vector<std::string> TRAPS = {"A pit opens under the door, ten feet deep.\n",
                                        "Darts fly from the walls\n"
                                        "when the middle flagstone is trodden on.\n",
                                        "The ceiling sinks slowly.\n"};
const std::vector<std::string> CONTENTS = {"a broken chair\n", "three empty barrels\n",
                                           "a rusty lantern\n", "a heap of rags\n"};

// Takes exactly one roll, from 1 to the entry count, and shifts it to an index: with five names a
// roll of 5 gives index 4, "Barracks". An extra roll here would put each later prediction out of
// step.
const std::string& pick(const std::vector<std::string>& entries) {
    return entries[static_cast<std::size_t>(platform::roll(static_cast<long long>(entries.size())) -
                                            1)];
}

struct Writer {
    const char* name;
    std::function<void()> write;
    // Predicts both forms from the rolls the generator is about to give.
    std::function<std::pair<std::string, std::string>()> predict;
};

const Writer WRITERS[] = {
    {"roomname", mod::roomname,
     [] {
         // The name stands on its own line, then one empty line.
         const std::string& name = pick(ROOM_NAMES);
         return std::pair{name + "\r\n", name + "\n"};
     }},
    {"desc", mod::desc,
     [] {
         const std::string& text = pick(DESCRIPTIONS);
         return std::pair{text, text};
     }},
    {"trap", mod::trap,
     [] {
         const std::string& text = pick(TRAPS);
         return std::pair{"There is a trap in this room.\r\n" + text,
                          "There is a trap in this room.\n" + text};
     }},
    {"contents", mod::contents,
     [] {
         std::string printer_form = "This room contains the following: \r\n";
         std::string disk_form = "This room contains the following:\n";
         // The count is rolled before the first item, then each item takes a roll of its own, so a
         // count of 3 uses four rolls.
         long long items = platform::roll(10);
         for (long long n = 0; n < items; ++n) {
             const std::string& item = pick(CONTENTS);
             printer_form += "        " + item;
             disk_form += "        " + item;
         }
         return std::pair{printer_form, disk_form};
     }},
};

TEST_F(RoomTexts, EachWriterSendsItsOwnFormToEachOutput) {
    for (const Writer& writer : WRITERS) {
        SCOPED_TRACE(writer.name);
        for (Sink chosen : BOTH_SINKS) {
            SCOPED_TRACE(sink_name(chosen));
            choose(chosen);
            std::set<std::string> seen;
            for (std::uint32_t seed = 1; seed <= 80; ++seed) {
                SCOPED_TRACE(seed);
                platform::seed_random(seed);
                auto [printer_form, disk_form] = writer.predict();
                // The prediction has used up the rolls, so the same seed is set again for the
                // writer to receive the identical sequence.
                platform::seed_random(seed);
                clear_output();
                writer.write();
                std::string sent = output();
                ASSERT_EQ(sent, expected(printer_form, disk_form));
                EXPECT_EQ(sent.find("Room descriptions."), std::string::npos);
                EXPECT_EQ(sent.find("Room traps."), std::string::npos);
                seen.insert(sent);
            }
            // Guards against a writer stuck on one entry. The trap and description tables have
            // three entries each, so for them this demands that each entry was seen.
            EXPECT_GT(seen.size(), 2u);
        }
    }
}

TEST_F(RoomTexts, ContentsListsOneToTenItems) {
    // Replaces the fixture table by one with a single entry, which makes the item lines identical
    // and leaves their number as the only thing that varies.
    write_file("contents.tbl", "a single candle\r\n@\r\n");
    choose(Sink::disk);
    std::set<std::size_t> counts;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        platform::seed_random(seed);
        clear_output();
        mod::contents();
        std::vector<std::string> lines = module_test::split_lines(output());
        ASSERT_GE(lines.size(), 2u);
        for (std::size_t at = 1; at < lines.size(); ++at)
            ASSERT_EQ(lines[at], "        a single candle\r\n");
        counts.insert(lines.size() - 1);
    }
    // Ten different counts with a lowest of 1 and a highest of 10 prove that each number between
    // them came up.
    EXPECT_EQ(counts.size(), 10u);
    EXPECT_EQ(*counts.begin(), 1u);
    EXPECT_EQ(*counts.rbegin(), 10u);
}

} // namespace
