// SPDX-License-Identifier: MIT
// The module's frame texts are told once: what the builder writes, the sheet reads back, on disk
// and on paper, for every kind of room. Were either program to keep a copy of a frame text, a
// change to it would leave that kind of room unread here.
#include "flow/driver.hpp"
#include "sheet/read/reader.hpp"
#include "support/sandbox.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Kinds {
    int empty = 0, named = 0, monsters = 0, treasure = 0, trapped_containers = 0, traps = 0,
        contents = 0, stairs = 0;
};

Kinds kinds_of(const sheet::Level& level) {
    Kinds k;
    for (const sheet::Room& room : level.rooms) {
        k.empty += room.empty;
        k.named += !room.name.empty();
        k.monsters += !room.monsters.empty();
        k.treasure += !room.treasure.empty();
        for (const sheet::Treasure& heap : room.treasure)
            k.trapped_containers += !heap.trap.empty();
        k.traps += room.trapped && !room.trap.empty();
        k.contents += !room.contents.empty();
        k.stairs += room.stairs;
    }
    return k;
}

class Frame : public testing_support::Sandbox {
  protected:
    // One large level at character level 30, on disk or on paper; what the builder wrote.
    std::string build(bool disk) {
        use_fixture_tables();
        paper = platform::MemoryPrinter();
        screen.push_keys(disk ? "356" : "36");
        screen.push_keys("1\r30\r");
        if (!disk) screen.push_keys("\r");
        flow::Options options;
        options.seed = 20261225;
        flow::run_program(options);
        if (disk) return testing_support::read_file("DLEV1.MOD");
        return paper.jobs().empty() ? std::string() : paper.jobs().front();
    }
};

TEST_F(Frame, TheSheetReadsEveryKindOfRoomTheBuilderWrote) {
    for (bool disk : {true, false}) {
        SCOPED_TRACE(disk ? "disk" : "paper");
        const std::string bytes = build(disk);
        ASSERT_FALSE(bytes.empty());
        const sheet::Level level = sheet::read_level(bytes, "DLEV1");
        EXPECT_EQ(level.form, disk ? sheet::Form::disk : sheet::Form::printer);
        EXPECT_EQ(level.dungeon_level, 1);
        EXPECT_EQ(level.character_level, 30);
        EXPECT_EQ(level.roaming.size(), 6u);
        const Kinds k = kinds_of(level);
        EXPECT_GT(level.rooms.size(), 40u);
        EXPECT_EQ(static_cast<std::size_t>(k.empty + k.named), level.rooms.size());
        EXPECT_GT(k.empty, 0);
        EXPECT_GT(k.monsters, 0);
        EXPECT_GT(k.treasure, 0);
        EXPECT_GT(k.trapped_containers, 0);
        EXPECT_GT(k.traps, 0);
        EXPECT_GT(k.contents, 0);
        EXPECT_GT(k.stairs, 0);
    }
}

} // namespace
