// SPDX-License-Identifier: MIT
#include "flow/commands.hpp"

#include <gtest/gtest.h>

namespace {

// A word with nothing special passes through bare, and quoting covers the whole word otherwise.
// Single quotes cannot hold a single quote, so in gm's the quoting closes, a backslash escapes the
// quote, and it opens again. The empty word needs '' or it would vanish from the command line.
TEST(commands, WordsTheShellWouldSplitOrExpandAreQuoted) {
    const std::pair<std::string, std::string> cases[] = {
        {"vorlantic", "vorlantic"},
        {"build/vorlantic", "build/vorlantic"},
        {"../run-2/DLEV1.MOD", "../run-2/DLEV1.MOD"},
        {"my maps/DLEV1.MOD", "'my maps/DLEV1.MOD'"},
        {"gm's/DLEV1.MOD", "'gm'\\''s/DLEV1.MOD'"},
        {"$HOME", "'$HOME'"},
        {"DLEV*.MOD", "'DLEV*.MOD'"},
        {"", "''"},
    };
    for (const auto& [word, quoted] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(flow::shell_word(word), quoted);
    }
}

TEST(commands, TheSheetProgramIsTheOneBesideTheBuilderAsItWasStarted) {
    EXPECT_EQ(flow::sheet_program("vorlantic"), "vorlantic-sheet");
    EXPECT_EQ(flow::sheet_program("build/vorlantic"), "build/vorlantic-sheet");
    EXPECT_EQ(flow::sheet_program("./vorlantic"), "./vorlantic-sheet");
    EXPECT_EQ(flow::sheet_program("/usr/games/vorlantic"), "/usr/games/vorlantic-sheet");
}

TEST(commands, TheSheetsCommandNamesTheFilesOrTheirPattern) {
    const std::vector<std::string> files = {"out/DLEV1.MOD", "out/DLEV2.MOD", "out/DLEV3.PRN"};
    EXPECT_EQ(flow::sheets_command("build/vorlantic", "", files, {}, "out/", 79),
              "build/vorlantic-sheet out/DLEV1.MOD out/DLEV2.MOD out/DLEV3.PRN");
    // The list above is 63 characters long, within 79 but over 40, so one pattern per extension
    // replaces it. The pattern form is used though its own 49 characters are over 40 too.
    EXPECT_EQ(flow::sheets_command("build/vorlantic", "", files, {}, "out/", 40),
              "build/vorlantic-sheet out/DLEV*.MOD out/DLEV*.PRN");
    // Quotes stop at the folder: a star inside them would reach the program unexpanded.
    EXPECT_EQ(flow::sheets_command("vorlantic", "", {"a b/DLEV1.MOD"}, {}, "a b/", 10),
              "vorlantic-sheet 'a b/'DLEV*.MOD");
    EXPECT_EQ(flow::sheets_command("vorlantic", "", {"DLEV1.MOD"}, {}, "", 10),
              "vorlantic-sheet DLEV*.MOD");
    // A themed run's sheets read that theme's glosses; the theme counts in the length.
    EXPECT_EQ(flow::sheets_command("vorlantic", "crypt", {"DLEV1.MOD"}, {}, "", 40),
              "vorlantic-sheet --theme crypt DLEV1.MOD");
    // Two names make 35 characters without the theme and 49 with it, so the 14 of " --theme crypt"
    // tip this over 40.
    EXPECT_EQ(flow::sheets_command("vorlantic", "crypt", {"DLEV1.MOD", "DLEV2.MOD"}, {}, "", 40),
              "vorlantic-sheet --theme crypt DLEV*.MOD");
    // The pattern would take in what an earlier, longer run left beside them.
    EXPECT_EQ(
        flow::sheets_command("vorlantic", "", {"DLEV1.MOD", "DLEV2.MOD"}, {"DLEV3.MOD"}, "", 20),
        "vorlantic-sheet DLEV1.MOD DLEV2.MOD");
}

TEST(commands, TheRebuildCommandCarriesEveryOptionThatShapedTheFiles) {
    flow::Options options;
    EXPECT_EQ(flow::rebuild_command(options, 12), "vorlantic --seed 12");
    options.program = "build/vorlantic";
    options.theme = "crypt";
    options.fresh = true;
    options.directory = "old run";
    // Seed 0 is written out like any other seed.
    EXPECT_EQ(flow::rebuild_command(options, 0),
              "build/vorlantic --seed 0 --theme crypt --fresh -C 'old run'");
    // Starting from fresh options drops the theme, folder and program set above.
    options = {};
    options.answers = flow::Answers{24, true, 4, {3, 5}};
    EXPECT_EQ(flow::rebuild_command(options, 7),
              "vorlantic --seed 7 --size large --printer --levels 4 --character-level 3,5");
}

} // namespace
