// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "map/state.hpp"
#include "platform/backup.hpp"
#include "platform/clock.hpp"
#include "platform/output_folder.hpp"
#include "platform/printer_device.hpp"
#include "program/state.hpp"
#include "support/sandbox.hpp"
#include "support/screen.hpp"

#include <functional>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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
    // The RETURN at the paper wait is taken: the second level has a question of its own.
    screen.push_keys("6"
                     "2\r"
                     "7\r"
                     "\r"
                     "9\r"
                     "\r");
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(program::flname, "DLEV");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().extension(), ".tbl") << entry.path().filename();
    ASSERT_EQ(paper.jobs().size(), 2u);
    for (const std::string& job : paper.jobs())
        EXPECT_EQ(job.substr(0, BLANK_STRIP_LINE.size()), BLANK_STRIP_LINE);
    EXPECT_NE(paper.jobs()[0].find("For characters of level 7 or higher"), std::string::npos);
    EXPECT_NE(paper.jobs()[1].find("For characters of level 9 or higher"), std::string::npos);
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
    EXPECT_EQ(program::flname, "DLEV3.MOD");
    EXPECT_EQ(program::sdunlevel, 4);
    EXPECT_TRUE(paper.jobs().empty());
    EXPECT_NE(result.message.find("Files written: DLEV1.MOD, DLEV2.MOD, DLEV3.MOD\n"
                                  "Make sheets of them: vorlantic-sheet DLEV1.MOD DLEV2.MOD "
                                  "DLEV3.MOD\n"),
              std::string::npos)
        << result.message;
}

TEST_F(Driver, LevelsPromptIsWrittenInTheMenusLastColour) {
    // The keyboard closes at the prompt, which ends the run with the prompt still on screen.
    screen.push_keys("56");
    flow::run_program();
    testing_support::Picture prompt;
    prompt.text.resize(10);
    prompt.colours.resize(10);
    prompt.text[9] = std::string(15, ' ') + "How many levels to this dungeon-";
    prompt.colours[9] = std::string(15, ' ') + "WWW WWWW WWWWWW WW WWWW WWWWWWWW";
    EXPECT_TRUE(testing_support::shows(screen, prompt));
    EXPECT_FALSE(screen.cursor_visible());

    platform::MemoryConsole printer_screen;
    platform::set_console(&printer_screen);
    program::reset();
    printer_screen.push_keys("6");
    flow::run_program();
    prompt.colours[9] = std::string(15, ' ') + "MMM MMMM MMMMMM MM MMMM MMMMMMMM";
    EXPECT_TRUE(testing_support::shows(printer_screen, prompt));
}

TEST_F(Driver, RepliesWithoutALevelBuildNothing) {
    for (const char* reply : {"0\r", "-3\r", "abc\r", "\r"}) {
        SCOPED_TRACE(reply);
        program::reset();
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
    flow::RunResult result = flow::run_program();
    // Too many names for a line: the command names them by a pattern.
    EXPECT_NE(result.message.find("\nMake sheets of them: vorlantic-sheet DLEV*.MOD\n"),
              std::string::npos);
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
    EXPECT_EQ(result.message, "Cannot write DLEV2.MOD: Is a directory\nFiles written: DLEV1.MOD\n");
    EXPECT_NE(read_file("DLEV1.MOD").find("ROAMING MONSTER TABLE:"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("DLEV3.MOD"));
    EXPECT_TRUE(screen.ended());
}

// A file that a write failure cut short stays in the list of files written, marked, whether it
// is a module file, a saved printer stream, or the stream saved on the way out of a stop.
TEST_F(Driver, AFileAWriteFailureCutShortIsMarkedIncomplete) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this machine has no /dev/full";
    struct Case {
        const char* what;
        const char* full;
        std::string keys;
        std::string message;
    };
    const std::string full = "No space left on device";
    const Case cases[] = {
        {"a module file", "DLEV2.MOD",
         "56"
         "3\r" +
             character_levels(2),
         "Cannot write DLEV2.MOD: " + full +
             "\nFiles written: DLEV1.MOD, DLEV2.MOD (incomplete: " + full + ")\n"},
        {"a saved printer stream", "DLEV1.PRN",
         "6"
         "1\r"
         "7\r"
         "\r",
         "Cannot write DLEV1.PRN: " + full + "\nFiles written: DLEV1.PRN (incomplete: " + full +
             ")\n"},
        {"the stream saved on the way out", "DLEV1.PRN",
         "6"
         "1\r",
         "The keyboard closed.\nCannot write DLEV1.PRN: " + full +
             "\nFiles written: DLEV1.PRN (incomplete: " + full + ")\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program::reset();
        std::filesystem::create_symlink("/dev/full", c.full);
        platform::FilePrinter printer;
        platform::set_printer_device(&printer);
        platform::MemoryConsole keyboard;
        platform::set_console(&keyboard);
        keyboard.push_keys(c.keys);
        flow::RunResult result = flow::run_program();
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(keyboard.ended());
        std::filesystem::remove(c.full);
        platform::set_printer_device(&paper);
        platform::set_console(&screen);
    }
}

TEST_F(Driver, TheKeyboardClosingEndsTheRunCleanly) {
    screen.push_keys("5");
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.message, "The keyboard closed.\n");
    EXPECT_TRUE(screen.ended());
}

// A keyboard that fails in a way the program does not expect once its keys are used up.
class FailingConsole : public platform::MemoryConsole {
  public:
    explicit FailingConsole(std::function<void()> fail) : fail_(std::move(fail)) {}
    int read_key() override {
        if (keys_left() == 0) fail_();
        return MemoryConsole::read_key();
    }

  private:
    std::function<void()> fail_;
};

// Any exception ends the run the same way out as the program's own stops: the terminal given
// back, the printer job under way delivered, a message, status 1.
TEST_F(Driver, AnyFailureEndsTheRunThroughTheSameWayOut) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string message;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); },
         "Out of memory: the program stopped. Files already written are kept.\n"},
        {"a library's error", [] { throw std::runtime_error("locale::facet"); },
         "Unexpected error (locale::facet): the program stopped. Files already written are "
         "kept.\n"},
        {"not even an exception", [] { throw 42; },
         "Unexpected error (unknown): the program stopped. Files already written are kept.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program::reset();
        paper = platform::MemoryPrinter();
        FailingConsole failing(c.fail);
        platform::set_console(&failing);
        failing.push_keys("6"
                          "2\r"
                          "7\r"
                          "\r");
        flow::RunResult result = flow::run_program();
        EXPECT_EQ(result.status, 1);
        // Where level 1 went, then level 2 delivered on the way out.
        EXPECT_EQ(result.message,
                  c.message + "Printer output kept in memory\nPrinter output kept in memory\n");
        EXPECT_TRUE(failing.ended());
        // Level 1 was printed; level 2 had its map printed when its question failed.
        ASSERT_EQ(paper.jobs().size(), 2u);
        EXPECT_NE(paper.jobs()[1].find(std::string(29, '*') + "CUT HERE"), std::string::npos);
        platform::set_console(&screen);
    }
}

// The map part of a module file: everything before the module's header.
std::string map_of(const std::string& bytes) {
    return bytes.substr(0, bytes.find("========"));
}

// Runs three disk levels with the given options and returns the three module files.
std::vector<std::string> three_levels(const flow::Options& options,
                                      std::string* message = nullptr) {
    program::reset();
    platform::MemoryConsole fresh;
    platform::set_console(&fresh);
    fresh.push_keys("56"
                    "3\r"
                    "7\r7\r7\r");
    flow::RunResult result = flow::run_program(options);
    if (message != nullptr) *message = result.message;
    std::vector<std::string> files;
    for (int n = 1; n <= 3; ++n)
        files.push_back(read_file("DLEV" + std::to_string(n) + ".MOD"));
    return files;
}

TEST_F(Driver, EveryLevelOfARunIsADungeonOfItsOwn) {
    std::vector<std::string> files = three_levels({});
    EXPECT_NE(map_of(files[0]), map_of(files[1]));
    EXPECT_NE(map_of(files[1]), map_of(files[2]));
    EXPECT_NE(map_of(files[0]), map_of(files[2]));
}

TEST_F(Driver, TheSameSeedRebuildsTheRunAndTheNoticeNamesIt) {
    std::string message;
    std::vector<std::string> first = three_levels({.seed = 4000000000u, .theme = {}}, &message);
    EXPECT_EQ(three_levels({.seed = 4000000000u, .theme = {}}), first);
    EXPECT_NE(three_levels({.seed = 4000000001u, .theme = {}}), first);
    // Too long for one line of the screen: the command keeps its line.
    EXPECT_NE(message.find("Seed 4000000000: vorlantic --seed 4000000000\n"
                           "  builds this dungeon again from the same answers.\n"),
              std::string::npos)
        << message;
    std::string short_seed;
    three_levels({.seed = 12, .theme = {}}, &short_seed);
    EXPECT_NE(short_seed.find("\nSeed 12: vorlantic --seed 12 builds this dungeon again from the "
                              "same answers.\n"),
              std::string::npos)
        << short_seed;
}

// Without --seed the clock gives the run's seed, to the nanosecond.
TEST_F(Driver, RunsStartedWithinOneSecondDiffer) {
    platform::set_clock([] { return platform::ClockReading{1767225600, 100}; });
    std::string message;
    std::vector<std::string> first = three_levels({}, &message);
    platform::set_clock([] { return platform::ClockReading{1767225600, 101}; });
    EXPECT_NE(three_levels({}), first);
    EXPECT_NE(message.find("Seed "), std::string::npos);
}

// A run without the dialogue writes the files the dialogue writes from the same seed and
// answers, and neither takes a key nor sounds a tone.
TEST_F(Driver, ARunWithoutTheDialogueWritesTheDialoguesFiles) {
    std::vector<std::string> dialogue = three_levels({.seed = 31, .theme = {}});
    // The marks a run writes into the tile art last as long as the process.
    program::reset();
    map::reset();
    platform::MemoryConsole untouched;
    platform::set_console(&untouched);
    untouched.push_keys("9");
    flow::Options options;
    options.seed = 31;
    options.answers = flow::Answers{8, false, 3, {7}};
    flow::RunResult result = flow::run_program(options);
    EXPECT_EQ(result.status, 0) << result.message;
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(read_file("DLEV" + std::to_string(n) + ".MOD"),
                  dialogue[static_cast<std::size_t>(n - 1)])
            << n;
    EXPECT_EQ(untouched.tones(), 0);
    EXPECT_EQ(untouched.keys_left(), 1u);
    EXPECT_NE(result.message.find("Seed 31: vorlantic --seed 31 --size small --disk --levels 3 "
                                  "--character-level 7\n  builds this dungeon again.\n"),
              std::string::npos)
        << result.message;

    // Printer output goes to the device, every level's job whole, with no paper wait.
    program::reset();
    options.answers = flow::Answers{16, true, 2, {3, 30}};
    result = flow::run_program(options);
    EXPECT_EQ(result.status, 0) << result.message;
    ASSERT_EQ(paper.jobs().size(), 2u);
    EXPECT_NE(paper.jobs()[0].find("For characters of level 3 or higher"), std::string::npos);
    EXPECT_NE(paper.jobs()[1].find("For characters of level 30 or higher"), std::string::npos);
}

// A level cut short is named with how far its file got.
TEST_F(Driver, AStopNamesTheLevelItCutShort) {
    // The keyboard closes at the second level's question: its file holds its map alone.
    screen.push_keys("56"
                     "2\r"
                     "7\r");
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(result.message, "The keyboard closed.\n"
                              "DLEV2.MOD: the map only, stopped before its module\n"
                              "Files written: DLEV1.MOD, DLEV2.MOD\n");
}

// Nothing of an earlier run is lost unseen: the files this run writes over are kept as
// backups, and the higher levels of a longer run are named as left from it.
TEST_F(Driver, FilesOfAnEarlierRunAreKeptAndNamed) {
    for (const char* name : {"DLEV1.MOD", "DLEV3.MOD", "DLEV4.MOD", "DLEV10.MOD", "DLEV4.PRN"})
        write_file(name, std::string("earlier ") + name);
    write_file("DLEV1.MOD~", "an older backup");
    screen.push_keys("56"
                     "3\r" +
                     character_levels(3));
    flow::RunResult result = flow::run_program();
    EXPECT_EQ(read_file("DLEV1.MOD~"), "earlier DLEV1.MOD");
    EXPECT_EQ(read_file("DLEV3.MOD~"), "earlier DLEV3.MOD");
    EXPECT_FALSE(std::filesystem::exists("DLEV2.MOD~"));
    EXPECT_EQ(read_file("DLEV4.MOD"), "earlier DLEV4.MOD");
    EXPECT_NE(result.message.find("\n2 earlier files kept as backups: DLEV1.MOD~, "
                                  "DLEV3.MOD~\nLeft from an earlier run: DLEV4.MOD, DLEV10.MOD\n"
                                  "Seed "),
              std::string::npos)
        << result.message;

    // A run of printer output keeps a DLEV<n>.PRN it saves over the same way.
    program::reset();
    platform::reset_backups();
    platform::FilePrinter saving;
    platform::set_printer_device(&saving);
    platform::MemoryConsole printing;
    platform::set_console(&printing);
    printing.push_keys("6"
                       "1\r"
                       "7\r"
                       "\r");
    write_file("DLEV1.PRN", "earlier DLEV1.PRN");
    result = flow::run_program();
    EXPECT_EQ(read_file("DLEV1.PRN~"), "earlier DLEV1.PRN");
    EXPECT_NE(result.message.find("1 earlier file kept as a backup: DLEV1.PRN~\n"
                                  "Left from an earlier run: DLEV4.PRN\n"),
              std::string::npos)
        << result.message;
}

// -C: every file of the run in the folder named, and named with it wherever the notice names
// it, so that its commands work from where the run was started.
TEST_F(Driver, TheFolderGivenHoldsTheFilesAndTheNoticeNamesIt) {
    std::filesystem::create_directory("old run");
    write_file("old run/DLEV1.MOD", "earlier");
    platform::set_output_folder("old run");
    flow::Options options;
    options.seed = 4;
    options.directory = "old run";
    options.program = "build/vorlantic";
    options.answers = flow::Answers{8, false, 1, {5}};
    flow::RunResult result = flow::run_program(options);
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_NE(read_file("old run/DLEV1.MOD").find("ROAMING MONSTER TABLE:"), std::string::npos);
    EXPECT_EQ(read_file("old run/DLEV1.MOD~"), "earlier");
    EXPECT_FALSE(std::filesystem::exists("DLEV1.MOD"));
    EXPECT_NE(result.message.find("Files written: old run/DLEV1.MOD\n"
                                  "Make sheets of them: build/vorlantic-sheet 'old run/DLEV1.MOD'\n"
                                  "1 earlier file kept as a backup: old run/DLEV1.MOD~\n"
                                  "Seed 4: build/vorlantic --seed 4 --size small --disk --levels 1 "
                                  "--character-level 5 -C 'old run'\n"),
              std::string::npos)
        << result.message;
}

} // namespace
