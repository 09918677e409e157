// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "flow/state.hpp"
#include "platform/clock.hpp"
#include "support/sandbox.hpp"

#include <sys/stat.h>

namespace {

using testing_support::read_file;
using testing_support::write_file;
using Driver = testing_support::Sandbox;

TEST_F(Driver, PrinterRunMakesNoModuleFileAndSavesThePrinterStream) {
    screen.push_keys("6"
                     "2\r");
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(flow::flname, "DLEV");
    EXPECT_FALSE(std::filesystem::exists("DLEV1.MOD"));
    EXPECT_EQ(paper.jobs().size(), 2u);
    EXPECT_TRUE(screen.ended());
    EXPECT_NE(result.message.find("2 dungeon levels were built"), std::string::npos);
}

TEST_F(Driver, DiskRunCreatesOneEmptiedFilePerLevel) {
    write_file("DLEV2.MOD", "left from an earlier run\r\n");
    screen.push_keys("56"
                     "3\r");
    flow::RunResult result = flow::run_program();
    for (const char* name : {"DLEV1.MOD", "DLEV2.MOD", "DLEV3.MOD"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(name));
        EXPECT_EQ(read_file(name), "");
    }
    EXPECT_FALSE(std::filesystem::exists("DLEV4.MOD"));
    EXPECT_EQ(flow::flname, "DLEV3.MOD");
    EXPECT_EQ(flow::sdunlevel, 4);
    EXPECT_TRUE(paper.jobs().empty());
    EXPECT_NE(result.message.find("Files written: DLEV1.MOD, DLEV2.MOD, DLEV3.MOD"),
              std::string::npos);
}

TEST_F(Driver, LevelsPromptIsWrittenInTheMenusLastColour) {
    // The keyboard closes at the prompt, which ends the run with the prompt still on screen.
    screen.push_keys("56");
    flow::run_program();
    EXPECT_EQ(screen.row_text(10).substr(4, 43), "           How many levels to this dungeon-");
    EXPECT_EQ(screen.cell(16, 10).fg, 15);
    EXPECT_FALSE(screen.cursor_visible());

    platform::MemoryConsole printer_screen;
    platform::set_console(&printer_screen);
    flow::reset();
    printer_screen.push_keys("6");
    flow::run_program();
    EXPECT_EQ(printer_screen.cell(16, 10).fg, 13);
}

TEST_F(Driver, RepliesWithoutALevelBuildNothing) {
    for (const char* reply : {"0\r", "-3\r", "abc\r", "\r"}) {
        SCOPED_TRACE(reply);
        flow::reset();
        platform::MemoryConsole fresh;
        platform::set_console(&fresh);
        fresh.push_keys("56");
        fresh.push_keys(reply);
        flow::RunResult result = flow::run_program();
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(std::filesystem::exists("DLEV1.MOD"));
        EXPECT_NE(result.message.find("no dungeon level was built"), std::string::npos);
    }
}

TEST_F(Driver, ReplyWithTrailingLettersBuildsThatManyLevels) {
    screen.push_keys("56"
                     "3abc\r");
    flow::run_program();
    EXPECT_TRUE(std::filesystem::exists("DLEV3.MOD"));
    EXPECT_FALSE(std::filesystem::exists("DLEV4.MOD"));
}

TEST_F(Driver, DiskOutputGoesPastNinetyNineLevels) {
    screen.push_keys("56"
                     "101\r");
    flow::run_program();
    EXPECT_TRUE(std::filesystem::exists("DLEV99.MOD"));
    EXPECT_TRUE(std::filesystem::exists("DLEV100.MOD"));
    EXPECT_TRUE(std::filesystem::exists("DLEV101.MOD"));
}

TEST_F(Driver, AnUnwritableModuleFileEndsTheRunNamingTheFileAndKeepsEarlierFiles) {
    // A folder of the module file's name cannot be opened as a file, even by root.
    std::filesystem::create_directory("DLEV2.MOD");
    screen.push_keys("56"
                     "3\r");
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.message, "Cannot write DLEV2.MOD: Is a directory\n");
    EXPECT_TRUE(std::filesystem::exists("DLEV1.MOD"));
    EXPECT_FALSE(std::filesystem::exists("DLEV3.MOD"));
    EXPECT_TRUE(screen.ended());
}

TEST_F(Driver, TheKeyboardClosingEndsTheRunCleanly) {
    screen.push_keys("5");
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.message, "The keyboard closed.\n");
    EXPECT_TRUE(screen.ended());
}

TEST_F(Driver, BothSeedsOfALevelComeFromTheClock) {
    std::vector<std::int64_t> asked;
    platform::set_clock([&] {
        asked.push_back(70000);
        return std::int64_t{70000};
    });
    screen.push_keys("56"
                     "2\r");
    flow::run_program();
    EXPECT_EQ(asked.size(), 4u);
}

} // namespace
