// SPDX-License-Identifier: MIT
#include "sheet/options.hpp"
#include "sheet/run.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using sheet::Action;
using sheet::Format;

// Builds the argument list as main would get it: a program name first, then the words, then a null
// pointer that the count leaves out. The words are taken by value because the parser wants
// writable characters. They die when this returns, so whatever the result keeps must be its own
// copy and not a pointer into argv.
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
        std::string paper;
        std::string output;
    };
    // The formats are compared in order: svg, png, uvtt and svg again must give three, each where
    // it was first asked for. Without -f the format is pdf, but printing alone asks for no file,
    // so its list is empty; printing with -f pdf has both. Options may follow the file, values may
    // come after a space or an equals sign, and after "--" a word that starts with a dash is a
    // file.
    const Case cases[] = {
        {{"DLEV1.MOD", "DLEV2.MOD"},
         {Format::pdf},
         {"DLEV1.MOD", "DLEV2.MOD"},
         false,
         false,
         false,
         sheet::AUTO_GRID,
         "",
         ""},
        {{"-f", "svg", "-f", "png", "--format=uvtt", "-f", "svg", "DLEV1.MOD"},
         {Format::svg, Format::png, Format::uvtt},
         {"DLEV1.MOD"},
         false,
         false,
         false,
         sheet::AUTO_GRID,
         "",
         ""},
        {{"DLEV3.MOD", "--players", "-o", "out", "--grid", "40", "--paper=letter", "-q"},
         {Format::pdf},
         {"DLEV3.MOD"},
         true,
         false,
         true,
         40,
         "letter",
         "out"},
        {{"--print", "DLEV1.MOD"}, {}, {"DLEV1.MOD"}, false, true, false, sheet::AUTO_GRID, "", ""},
        {{"-p", "-f", "pdf", "--paper", "a4", "DLEV1.PRN"},
         {Format::pdf},
         {"DLEV1.PRN"},
         false,
         true,
         false,
         sheet::AUTO_GRID,
         "a4",
         ""},
        {{"-f", "html", "--players", "DLEV1.MOD"},
         {Format::html},
         {"DLEV1.MOD"},
         true,
         false,
         false,
         sheet::AUTO_GRID,
         "",
         ""},
        {{"--grid=4", "--", "-odd-name.MOD"},
         {Format::pdf},
         {"-odd-name.MOD"},
         false,
         false,
         false,
         4,
         "",
         ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += " " + w;
        SCOPED_TRACE(line);
        sheet::Parsed parsed = parse(c.words);
        // A failed assertion leaves the whole test, not just this case, so the cases after it go
        // unchecked; the parser's message is printed to show why.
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

TEST(sheet_options, JoinsAndNumbersAreAskedFor) {
    const struct {
        std::vector<std::string> words;
        // Empty when the option is not given, which is kept apart from an explicit none. When it
        // is given twice the last one counts: open and then suggest gives suggest.
        std::optional<sheet::JoinMode> joins;
        bool numbers;
    } cases[] = {
        {{"DLEV1.MOD"}, std::nullopt, false},
        {{"--joins=none", "DLEV1.MOD"}, sheet::JoinMode::none, false},
        {{"--joins", "open", "DLEV1.MOD"}, sheet::JoinMode::open, false},
        {{"--joins=open", "--joins=suggest", "DLEV1.MOD"}, sheet::JoinMode::suggest, false},
        {{"--players", "--numbers", "DLEV1.MOD"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front());
        sheet::Parsed parsed = parse(c.words);
        ASSERT_EQ(parsed.action, Action::run) << parsed.error;
        EXPECT_EQ(parsed.options.joins, c.joins);
        EXPECT_EQ(parsed.options.numbers, c.numbers);
    }
}

TEST(sheet_options, WrongCommandLinesSayWhatIsWrong) {
    // Messages are matched word for word, so rewording one in the parser means changing it here.
    // The grid is tried just outside both ends, at 3 and 57, and with letters after the digits. A
    // long option may be cut short while only one fits: "--p" fits three and is refused, while
    // "--pl=1" is taken as --players and the message gives the full name. Short options may share
    // a dash, so "-qf" gets past q and then finds f without its value, and "-qz" blames only z.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no module file given"},
        {{"-f", "jpg", "DLEV1.MOD"}, "unknown format 'jpg' (pdf, svg, png, uvtt or html)"},
        {{"--book", "DUNGEON.odt", "DLEV1.MOD"},
         "--book makes a PDF or a web page: give it a name ending in .pdf or .html"},
        {{"--book=.html", "DLEV1.MOD"},
         "--book makes a PDF or a web page: give it a name ending in .pdf or .html"},
        {{"--paper=foolscap", "DLEV1.MOD"},
         "unknown paper 'foolscap' (a4, letter, a3, a5, legal, ...)"},
        {{"--paper=a8", "DLEV1.MOD"}, "paper 'a8' is too small for a sheet"},
        {{"--style=red", "DLEV1.MOD"}, "unknown style 'red' (grey, blue or ink)"},
        {{"--scale=5 cubits", "DLEV1.MOD"},
         "--scale takes the length of a square in feet or metres, such as '5 feet' or '1.5 m'"},
        {{"--scale=0 ft", "DLEV1.MOD"},
         "--scale takes the length of a square in feet or metres, such as '5 feet' or '1.5 m'"},
        {{"--grid", "57", "DLEV1.MOD"}, "--grid takes a number of pixels from 4 to 56"},
        {{"--grid", "3", "DLEV1.MOD"}, "--grid takes a number of pixels from 4 to 56"},
        {{"--grid", "20px", "DLEV1.MOD"}, "--grid takes a number of pixels from 4 to 56"},
        {{"--joins=all", "DLEV1.MOD"}, "unknown --joins 'all' (suggest, open or none)"},
        {{"DLEV1.MOD", "--joins"}, "option '--joins' needs a value"},
        {{"-x", "DLEV1.MOD"}, "unknown option '-x'"},
        {{"--colour", "DLEV1.MOD"}, "unknown option '--colour'"},
        {{"DLEV1.MOD", "-f"}, "option '-f' needs a value"},
        {{"DLEV1.MOD", "-qf"}, "option '-f' needs a value"},
        {{"DLEV1.MOD", "--output"}, "option '--output' needs a value"},
        {{"--p", "DLEV1.MOD"}, "option '--p' is ambiguous: --players, --paper, --print"},
        {{"--quiet=yes", "DLEV1.MOD"}, "option '--quiet' takes no value"},
        {{"--pl=1", "DLEV1.MOD"}, "option '--players' takes no value"},
        {{"-qz", "DLEV1.MOD"}, "unknown option '-z'"},
    };
    for (const auto& [words, message] : cases) {
        SCOPED_TRACE(message);
        sheet::Parsed parsed = parse(words);
        EXPECT_EQ(parsed.action, Action::error);
        EXPECT_EQ(parsed.error, message);
    }
    // Help is answered although "jpg" after it would be an error by itself, so the bad format must
    // not win over it. "--vers" shows that a shortened name works here too.
    EXPECT_EQ(parse({"--help", "-f", "jpg"}).action, Action::help);
    EXPECT_EQ(parse({"-h"}).action, Action::help);
    EXPECT_EQ(parse({"--vers"}).action, Action::version);
    EXPECT_EQ(parse({"--version"}).action, Action::version);
}

TEST(sheet_options, StylesScalesPapersAndTheBookAreTakenAsGiven) {
    struct Case {
        std::vector<std::string> words;
        const char* style;
        double per_square;
        sheet::Unit unit;
        std::string paper;
        std::string book;
        std::vector<Format> formats;
    };
    using sheet::Unit;
    // The first case fixes the defaults: grey, 5 feet to a square, no paper named. A scale may be
    // a bare length, with or without a space before the unit, or a whole phrase such as "1 square
    // = 3 metres", which gives 3 and metres. The paper keeps the letters as typed, so "A3" is not
    // lowered to "a3". A book without -f leaves the formats empty.
    const Case cases[] = {
        {{"DLEV1.MOD"}, "grey", 5, Unit::feet, "", "", {Format::pdf}},
        {{"--style=blue", "--scale", "10ft", "DLEV1.MOD"},
         "blue",
         10,
         Unit::feet,
         "",
         "",
         {Format::pdf}},
        {{"--style", "ink", "--scale=1.5 m", "--paper=A3", "DLEV1.MOD"},
         "ink",
         1.5,
         Unit::metres,
         "A3",
         "",
         {Format::pdf}},
        {{"--scale=1 square = 3 metres", "--paper", "legal", "DLEV1.MOD"},
         "grey",
         3,
         Unit::metres,
         "legal",
         "",
         {Format::pdf}},
        {{"--book", "DUNGEON.pdf", "DLEV1.MOD", "DLEV2.MOD"},
         "grey",
         5,
         Unit::feet,
         "",
         "DUNGEON.pdf",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        sheet::Parsed parsed = parse(c.words);
        ASSERT_EQ(parsed.action, Action::run) << parsed.error;
        // The names are C strings, so their text is compared; a plain equality check would compare
        // the pointers.
        EXPECT_STREQ(parsed.options.look.style.name, c.style);
        // Exact equality is sound for these numbers, since 1.5 and the whole ones have exact
        // binary values.
        EXPECT_EQ(parsed.options.look.scale.per_square, c.per_square);
        EXPECT_EQ(parsed.options.look.scale.unit, c.unit);
        EXPECT_EQ(parsed.options.paper, c.paper);
        EXPECT_EQ(parsed.options.book, c.book);
        EXPECT_EQ(parsed.options.formats, c.formats);
    }
}

// The pdf that is otherwise the default must not be added when a book is asked for, or each level
// would get a file of its own besides. An explicit -f still adds its format to the book.
TEST(sheet_options, ABookAloneMakesNoFileOfALevel) {
    sheet::Parsed parsed = parse({"--book", "run/DUNGEON.html", "DLEV1.MOD", "DLEV2.MOD"});
    ASSERT_EQ(parsed.action, Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.book, "run/DUNGEON.html");
    EXPECT_TRUE(parsed.options.formats.empty());
    parsed = parse({"--book=DUNGEON.html", "-f", "html", "DLEV1.MOD"});
    EXPECT_EQ(parsed.options.formats, std::vector<Format>{Format::html});
    // The ending of the path decides between a web page and a PDF, with a folder in front making
    // no difference.
    EXPECT_TRUE(sheet::web_book("run/DUNGEON.html"));
    EXPECT_FALSE(sheet::web_book("run/DUNGEON.pdf"));
}

// The module's ending gives way to the format's, which for uvtt is "dd2vtt" and not the format's
// name. One Options object serves the whole test and its settings add up, so the order of the
// steps matters: the last path has both the players' suffix and the output folder.
TEST(sheet_options, FilesGoBesideTheirModuleOrIntoTheFolderGiven) {
    sheet::Options options;
    EXPECT_EQ(sheet::output_path(options, "DLEV1.MOD", Format::pdf), "DLEV1.pdf");
    EXPECT_EQ(sheet::output_path(options, "old/DLEV12.PRN", Format::uvtt), "old/DLEV12.dd2vtt");
    EXPECT_EQ(sheet::output_path(options, "DLEV2.MOD", Format::html), "DLEV2.html");
    options.players = true;
    EXPECT_EQ(sheet::output_path(options, "DLEV3.MOD", Format::png), "DLEV3-players.png");
    options.output_dir = "sheets";
    // The folder given replaces the module's own, so "old/" is gone from the result. Modules of
    // the same name from different folders therefore get the same path here.
    EXPECT_EQ(sheet::output_path(options, "old/DLEV3.MOD", Format::svg),
              "sheets/DLEV3-players.svg");
}

} // namespace
