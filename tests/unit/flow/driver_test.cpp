// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "flow/state.hpp"
#include "platform/clock.hpp"
#include "support/sandbox.hpp"

#include <sys/stat.h>

namespace {

using testing_support::read_file;
using testing_support::write_file;

// A whole run over the fixture tables; a character level is typed for each level.
class Driver : public testing_support::Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        use_fixture_tables();
    }

    static std::string character_levels(int levels) {
        std::string keys;
        for (int n = 0; n < levels; ++n)
            keys += "7\r";
        return keys;
    }
};

// The first line of every map: a blank strip line of 72 characters.
const std::string BLANK_STRIP_LINE = std::string(72, ' ') + "\r\n";

TEST_F(Driver, PrinterRunMakesNoModuleFileAndSavesThePrinterStream) {
    // The RETURN at the paper wait stays pending and answers the second level's question.
    screen.push_keys("6"
                     "2\r"
                     "7\r"
                     "\r"
                     "\r");
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(flow::flname, "DLEV");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().extension(), ".tbl") << entry.path().filename();
    ASSERT_EQ(paper.jobs().size(), 2u);
    for (const std::string& job : paper.jobs())
        EXPECT_EQ(job.substr(0, BLANK_STRIP_LINE.size()), BLANK_STRIP_LINE);
    EXPECT_NE(paper.jobs()[0].find("For characters of level 7 or higher"), std::string::npos);
    EXPECT_NE(paper.jobs()[1].find("For characters of level 0 or higher"), std::string::npos);
    EXPECT_TRUE(screen.ended());
    EXPECT_NE(result.message.find("2 dungeon levels were built"), std::string::npos);
    // Each level's delivery is repeated in the closing notice, where it can be read.
    EXPECT_NE(result.message.find("Printer output kept in memory\nPrinter output kept in memory\n"),
              std::string::npos)
        << result.message;
}

TEST_F(Driver, DiskRunWritesOneFilePerLevelEmptyingAnOldOne) {
    write_file("DLEV2.MOD", "left from an earlier run\r\n");
    screen.push_keys("56"
                     "3\r" +
                     character_levels(3));
    flow::RunResult result = flow::run_program();
    for (int n = 1; n <= 3; ++n) {
        std::string name = "DLEV" + std::to_string(n) + ".MOD";
        SCOPED_TRACE(name);
        std::string bytes = read_file(name);
        EXPECT_EQ(bytes.substr(0, BLANK_STRIP_LINE.size()), BLANK_STRIP_LINE);
        EXPECT_NE(bytes.find("LEVEL " + std::to_string(n) + "\r\n"), std::string::npos);
        EXPECT_EQ(bytes.find("left from an earlier run"), std::string::npos);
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
                     "3abc\r" +
                     character_levels(3));
    flow::run_program();
    EXPECT_TRUE(std::filesystem::exists("DLEV3.MOD"));
    EXPECT_FALSE(std::filesystem::exists("DLEV4.MOD"));
}

TEST_F(Driver, DiskOutputGoesPastNinetyNineLevels) {
    screen.push_keys("56"
                     "101\r" +
                     character_levels(101));
    flow::run_program();
    EXPECT_TRUE(std::filesystem::exists("DLEV99.MOD"));
    EXPECT_TRUE(std::filesystem::exists("DLEV100.MOD"));
    EXPECT_TRUE(std::filesystem::exists("DLEV101.MOD"));
}

TEST_F(Driver, AnUnwritableModuleFileEndsTheRunNamingTheFileAndKeepsEarlierFiles) {
    // A folder of the module file's name cannot be opened as a file, even by root.
    std::filesystem::create_directory("DLEV2.MOD");
    screen.push_keys("56"
                     "3\r" +
                     character_levels(1));
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.message, "Cannot write DLEV2.MOD: Is a directory\n");
    EXPECT_NE(read_file("DLEV1.MOD").find("ROAMING MONSTER TABLE:"), std::string::npos);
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
                     "2\r" +
                     character_levels(2));
    flow::run_program();
    EXPECT_EQ(asked.size(), 4u);
}

} // namespace
