// SPDX-License-Identifier: MIT
#include "sheet/options.hpp"
#include "sheet/run.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using sheet::Action;
using sheet::Format;

sheet::Parsed parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    std::string program = "vorlantic-sheet";
    argv.push_back(program.data());
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return sheet::parse_options(static_cast<int>(argv.size() - 1), argv.data());
}

TEST(sheet_options, CommandLinesGiveTheirOptions) {
    struct Case {
        std::vector<std::string> words;
        std::vector<Format> formats;
        std::vector<std::string> files;
        bool players, print, quiet;
        int grid;
        sheet::PaperChoice paper;
        std::string output;
    };
    using P = sheet::PaperChoice;
    const Case cases[] = {
        {{"DLEV1.MOD", "DLEV2.MOD"},
         {Format::pdf},
         {"DLEV1.MOD", "DLEV2.MOD"},
         false,
         false,
         false,
         20,
         P::system,
         ""},
        {{"-f", "svg", "-f", "png", "--format=uvtt", "-f", "svg", "DLEV1.MOD"},
         {Format::svg, Format::png, Format::uvtt},
         {"DLEV1.MOD"},
         false,
         false,
         false,
         20,
         P::system,
         ""},
        {{"DLEV3.MOD", "--players", "-o", "out", "--grid", "40", "--paper=letter", "-q"},
         {Format::pdf},
         {"DLEV3.MOD"},
         true,
         false,
         true,
         40,
         P::letter,
         "out"},
        {{"--print", "DLEV1.MOD"}, {}, {"DLEV1.MOD"}, false, true, false, 20, P::system, ""},
        {{"-p", "-f", "pdf", "--paper", "a4", "DLEV1.PRN"},
         {Format::pdf},
         {"DLEV1.PRN"},
         false,
         true,
         false,
         20,
         P::a4,
         ""},
        {{"-f", "html", "--players", "DLEV1.MOD"},
         {Format::html},
         {"DLEV1.MOD"},
         true,
         false,
         false,
         20,
         P::system,
         ""},
        {{"--grid=4", "--", "-odd-name.MOD"},
         {Format::pdf},
         {"-odd-name.MOD"},
         false,
         false,
         false,
         4,
         P::system,
         ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += " " + w;
        SCOPED_TRACE(line);
        sheet::Parsed parsed = parse(c.words);
        ASSERT_EQ(parsed.action, Action::run) << parsed.error;
        EXPECT_EQ(parsed.options.formats, c.formats);
        EXPECT_EQ(parsed.options.files, c.files);
        EXPECT_EQ(parsed.options.players, c.players);
        EXPECT_EQ(parsed.options.print, c.print);
        EXPECT_EQ(parsed.options.quiet, c.quiet);
        EXPECT_EQ(parsed.options.grid, c.grid);
        EXPECT_EQ(parsed.options.paper, c.paper);
        EXPECT_EQ(parsed.options.output_dir, c.output);
    }
}

TEST(sheet_options, WrongCommandLinesSayWhatIsWrong) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no module file given"},
        {{"-f", "jpg", "DLEV1.MOD"}, "unknown format 'jpg' (pdf, svg, png, uvtt or html)"},
        {{"--book", "DUNGEON.pdf", "DLEV1.MOD"},
         "--book makes a web page: give it a name ending in .html"},
        {{"--book=.html", "DLEV1.MOD"}, "--book makes a web page: give it a name ending in .html"},
        {{"--paper=legal", "DLEV1.MOD"}, "unknown paper 'legal' (a4 or letter)"},
        {{"--grid", "41", "DLEV1.MOD"}, "--grid takes a number of pixels from 4 to 40"},
        {{"--grid", "3", "DLEV1.MOD"}, "--grid takes a number of pixels from 4 to 40"},
        {{"--grid", "20px", "DLEV1.MOD"}, "--grid takes a number of pixels from 4 to 40"},
        {{"-x", "DLEV1.MOD"}, "unknown option '-x'"},
        {{"--colour", "DLEV1.MOD"}, "unknown option '--colour'"},
        {{"DLEV1.MOD", "-f"}, "option '-f' needs a value"},
    };
    for (const auto& [words, message] : cases) {
        SCOPED_TRACE(message);
        sheet::Parsed parsed = parse(words);
        EXPECT_EQ(parsed.action, Action::error);
        EXPECT_EQ(parsed.error, message);
    }
    EXPECT_EQ(parse({"--help", "-f", "jpg"}).action, Action::help);
    EXPECT_EQ(parse({"--version"}).action, Action::version);
}

TEST(sheet_options, ABookAloneMakesNoFileOfALevel) {
    sheet::Parsed parsed = parse({"--book", "run/DUNGEON.html", "DLEV1.MOD", "DLEV2.MOD"});
    ASSERT_EQ(parsed.action, Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.book, "run/DUNGEON.html");
    EXPECT_TRUE(parsed.options.formats.empty());
    parsed = parse({"--book=DUNGEON.html", "-f", "html", "DLEV1.MOD"});
    EXPECT_EQ(parsed.options.formats, std::vector<Format>{Format::html});
}

TEST(sheet_options, FilesGoBesideTheirModuleOrIntoTheFolderGiven) {
    sheet::Options options;
    EXPECT_EQ(sheet::output_path(options, "DLEV1.MOD", Format::pdf), "DLEV1.pdf");
    EXPECT_EQ(sheet::output_path(options, "old/DLEV12.PRN", Format::uvtt), "old/DLEV12.dd2vtt");
    EXPECT_EQ(sheet::output_path(options, "DLEV2.MOD", Format::html), "DLEV2.html");
    options.players = true;
    EXPECT_EQ(sheet::output_path(options, "DLEV3.MOD", Format::png), "DLEV3-players.png");
    options.output_dir = "sheets";
    EXPECT_EQ(sheet::output_path(options, "old/DLEV3.MOD", Format::svg),
              "sheets/DLEV3-players.svg");
}

} // namespace
