// SPDX-License-Identifier: MIT
// The dialogue as a user meets it, through the real program: every level and every run a
// dungeon of its own, a seed that rebuilds one, the paper wait and the character-level question
// that lose no answer, the keypad, a terminal without colours, and the places where the
// program cannot run and says why.
#include "dialogue.hpp"
#include "harness.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::CUT_LINE;
using e2e::LEVELS_PROMPT;
using e2e::Options;
using e2e::PAPER_PROMPT;
using e2e::Terminal;
using e2e::wait_question;

const std::string ENTER(e2e::ENTER);
constexpr const char* LEVEL_HINT = "The level of the characters is a number from 1 to 32767.";

// The numeric keypad in application mode.
const std::string KEYPAD_1 = "\x1bOq";
const std::string KEYPAD_2 = "\x1bOr";
const std::string KEYPAD_3 = "\x1bOs";
const std::string KEYPAD_5 = "\x1bOu";
const std::string KEYPAD_6 = "\x1bOv";
const std::string KEYPAD_ENTER = "\x1bOM";

// The map of a module file: everything before the module's header.
std::string map_of(const std::string& module) {
    return module.substr(0, module.find(std::string(56, '=')));
}

// A disk run of small levels, every answer typed at once as a paste would: the menu keys, the
// level count and each level's character level.
std::vector<std::string> burst_run(const e2e::Scratch& dir, int levels,
                                   std::vector<std::string> args = {}) {
    Options options(dir.path());
    options.args = std::move(args);
    Terminal t(options);
    EXPECT_TRUE(e2e::wait_menu(t)) << t.dump();
    std::string keys = "56" + std::to_string(levels) + ENTER;
    for (int n = 0; n < levels; ++n)
        keys += "3" + ENTER;
    t.send(keys);
    EXPECT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 1);
    std::vector<std::string> files;
    for (int n = 1; n <= levels; ++n)
        files.push_back(dir.read("DLEV" + std::to_string(n) + ".MOD"));
    return files;
}

TEST(Seeds, FiveLevelsAnsweredInOneBurstAreFiveDungeons) {
    e2e::Scratch dir;
    dir.copy_tables();
    std::vector<std::string> files = burst_run(dir, 5);
    std::set<std::string> maps, modules;
    for (const std::string& file : files) {
        ASSERT_NE(file.find(CUT_LINE), std::string::npos);
        maps.insert(map_of(file));
        modules.insert(file.substr(file.find("ROAMING MONSTER TABLE:")));
    }
    EXPECT_EQ(maps.size(), 5u);
    EXPECT_EQ(modules.size(), 5u);
}

TEST(Seeds, TwoRunsStartedWithinOneSecondDiffer) {
    e2e::Scratch first, second;
    first.copy_tables();
    second.copy_tables();
    std::vector<std::unique_ptr<Terminal>> runs;
    for (const e2e::Scratch* dir : {&first, &second})
        runs.push_back(std::make_unique<Terminal>(Options(dir->path())));
    for (auto& t : runs) {
        ASSERT_TRUE(e2e::wait_menu(*t)) << t->dump();
        t->send("561" + ENTER + "3" + ENTER);
    }
    for (auto& t : runs)
        ASSERT_TRUE(t->wait_exit()) << t->dump();
    ASSERT_FALSE(first.read("DLEV1.MOD").empty());
    EXPECT_NE(map_of(first.read("DLEV1.MOD")), map_of(second.read("DLEV1.MOD")));
}

TEST(Seeds, TheSameSeedAndAnswersRebuildTheDungeonByteForByte) {
    e2e::Scratch first, again, other;
    for (const e2e::Scratch* dir : {&first, &again, &other})
        dir->copy_tables();
    std::vector<std::string> built = burst_run(first, 3, {"--seed", "4294967295"});
    EXPECT_EQ(burst_run(again, 3, {"--seed=4294967295"}), built);
    std::vector<std::string> moved = burst_run(other, 3, {"--seed", "4294967294"});
    for (std::size_t n = 0; n < built.size(); ++n)
        EXPECT_NE(map_of(moved[n]), map_of(built[n])) << n;

    // The closing notice names the seed and the command that rebuilds the run, with the
    // program as it was started: here found on the PATH.
    Options options(first.path());
    options.name = "vorlantic";
    options.args = {"--seed", "77"};
    Terminal t(options);
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    t.send("561" + ENTER + "3" + ENTER);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_NE(t.flat_text().find(
                  "Seed 77: vorlantic --seed 77 builds this dungeon again from the same answers."),
              std::string::npos)
        << t.dump();
}

// The key that ends the paper wait is taken: it does not begin the next level's reply.
TEST(Dialogue, ThePaperWaitTakesItsKey) {
    e2e::Scratch dir;
    dir.copy_tables();
    Terminal t(Options(dir.path()));
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    t.send("46");
    ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
    t.send("2" + ENTER);
    ASSERT_TRUE(wait_question(t, 1)) << t.dump();
    t.send("7" + ENTER);
    ASSERT_TRUE(t.wait_for_text(PAPER_PROMPT)) << t.dump();
    t.send("5");
    ASSERT_TRUE(wait_question(t, 2)) << t.dump();
    EXPECT_EQ(t.text_at(68, 6, 13), std::string(13, ' ')) << t.dump();
    t.send("9" + ENTER);
    ASSERT_TRUE(t.wait_for_text(PAPER_PROMPT)) << t.dump();
    t.send(ENTER);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_NE(dir.read("DLEV1.PRN").find("For characters of level 7 or higher"), std::string::npos);
    EXPECT_NE(dir.read("DLEV2.PRN").find("For characters of level 9 or higher"), std::string::npos);
}

// A reply that gives no level is wiped and asked again; the level is written with the first
// reply that gives one.
TEST(Dialogue, ACharacterLevelReplyWithoutALevelIsAskedAgain) {
    e2e::Scratch dir;
    dir.copy_tables();
    Terminal t(Options(dir.path()));
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    t.send("561" + ENTER);
    ASSERT_TRUE(wait_question(t, 1)) << t.dump();
    for (const char* reply : {"abc", "99999", "0", "-4", ""}) {
        SCOPED_TRACE(reply);
        // The reply is echoed, then wiped once it is given.
        std::string typed(reply);
        t.send(typed);
        ASSERT_TRUE(t.wait_until([&] {
            return t.text_at(68, 6, static_cast<int>(typed.size())) == typed;
        })) << t.dump();
        t.send(ENTER);
        ASSERT_TRUE(t.wait_until([&] {
            return t.shows(LEVEL_HINT) && t.text_at(68, 6, 13) == std::string(13, ' ');
        })) << t.dump();
        EXPECT_EQ(t.row_text(6),
                  "    What level of characters will be going on this dungeon level?");
        EXPECT_TRUE(t.running());
    }
    // Nothing of the module is written while the question is unanswered.
    EXPECT_EQ(dir.read("DLEV1.MOD").find("LEVEL"), std::string::npos);
    t.send("12" + ENTER);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_NE(dir.read("DLEV1.MOD").find("For characters of level 12 or higher"),
              std::string::npos);
}

// The keypad's digits choose on the menu and type replies; its Enter ends them.
TEST(Dialogue, TheNumericKeypadWorksLikeTheDigitsAndEnter) {
    e2e::Scratch dir;
    dir.copy_tables();
    Terminal t(Options(dir.path()));
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    t.send(KEYPAD_3 + KEYPAD_5);
    ASSERT_TRUE(t.wait_until([&] {
        return t.colour_at(30, 12) == 15 && t.colour_at(30, 16) == 15 && t.colour_at(30, 8) == 13;
    })) << t.dump();
    t.send(KEYPAD_6);
    ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
    t.send(KEYPAD_2 + KEYPAD_ENTER);
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(wait_question(t, n)) << t.dump();
        t.send(KEYPAD_1 + KEYPAD_5 + KEYPAD_ENTER);
    }
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_NE(t.flat_text().find("2 dungeon levels were built."), std::string::npos) << t.dump();
    std::string module = dir.read("DLEV2.MOD");
    EXPECT_NE(module.find("For characters of level 15 or higher"), std::string::npos);
    // A large map: 24 map rows of 8 lines before the cut line.
    EXPECT_EQ(module.find(CUT_LINE), 24u * 8 * 74);
}

// Without colours the chosen menu lines stand out in bold, the others are plain.
TEST(Dialogue, ChosenMenuLinesShowOnATerminalWithoutColours) {
    for (const char* term_name : {"vt100", "xterm-mono"}) {
        SCOPED_TRACE(term_name);
        e2e::Scratch dir;
        Options options(dir.path());
        options.term = term_name;
        Terminal t(options);
        ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
        auto bold_rows = [&] {
            std::vector<int> rows;
            for (int row : {8, 10, 12, 14, 16, 18})
                if (t.bold_at(30, row)) rows.push_back(row);
            return rows;
        };
        EXPECT_EQ(bold_rows(), (std::vector<int>{8, 14})) << t.dump();
        t.send("35");
        ASSERT_TRUE(t.wait_until([&] {
            return bold_rows() == std::vector<int>{12, 16};
        })) << t.dump();
        t.send(std::string(e2e::CTRL_C));
        ASSERT_TRUE(t.wait_exit()) << t.dump();
    }
}

// The lines of a table file before its end marker, without their line ends.
std::set<std::string> table_lines(const fs::path& file) {
    std::set<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line) && (line.empty() || line[0] != '@');)
        lines.insert(line);
    return lines;
}

// A themed run names its rooms from the theme, while a table of the gamemaster's own in the
// working folder still wins; the notice names the theme in the command that rebuilds the run.
TEST(Themes, AThemedRunDrawsFromTheThemeAndTheGamemastersOwnTables) {
    e2e::Scratch dir;
    dir.write("contents.tbl", "a candle of the gamemaster's own\n@\n");
    Options options(dir.path());
    options.name = "vorlantic";
    options.args = {"--theme", "crypt", "--seed", "5"};
    Terminal t(options);
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    t.send("356" + std::string("1") + ENTER + "9" + ENTER);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    // Too long for one line of the screen: the command stands on a line of its own.
    EXPECT_NE(t.flat_text().find("Seed 5: vorlantic --seed 5 --theme crypt" + std::string(40, ' ') +
                                 "  builds this dungeon again from the same answers."),
              std::string::npos)
        << t.dump();

    const std::set<std::string> crypt_names =
        table_lines(e2e::source_dir() / "tables/themes/crypt/rmname.tbl");
    std::string module = dir.read("DLEV1.MOD");
    std::size_t named = 0, contents = 0;
    const std::string heading_end = "\r\n----\r\n";
    for (std::size_t at = 0; (at = module.find(heading_end, at)) != std::string::npos;) {
        at += heading_end.size();
        std::string name = module.substr(at, module.find("\r\n", at) - at);
        if (name == "****Empty Room****") continue;
        EXPECT_EQ(crypt_names.count(name), 1u) << name;
        ++named;
    }
    const std::string item = "        a candle of the gamemaster's own\r\n";
    const std::string listed = "This room contains the following:\r\n";
    for (std::size_t at = 0; (at = module.find(listed, at)) != std::string::npos;) {
        at += listed.size();
        EXPECT_EQ(module.compare(at, item.size(), item), 0);
        ++contents;
    }
    EXPECT_GT(named, 10u);
    EXPECT_GT(contents, 0u);
}

TEST(Refusals, WithoutATerminalTheProgramSaysWhatItNeeds) {
    for (e2e::Input input : {e2e::Input::null_device, e2e::Input::terminal}) {
        e2e::Scratch dir;
        dir.copy_tables();
        e2e::Captured run = e2e::run_without_terminal(Options(dir.path()), input);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, "vorlantic: needs an interactive terminal of at least 80x25 "
                           "(standard input and output both a terminal)\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(dir.exists("DLEV1.MOD"));
    }
}

TEST(Refusals, ATerminalThatCannotPlaceTheCursorIsNamed) {
    struct Case {
        const char* term;
        const char* says;
    };
    const Case cases[] = {
        {"dumb", "TERM=dumb cannot place the cursor."},
        {"no-such-terminal", "TERM=no-such-terminal is not known to this system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        e2e::Scratch dir;
        Options options(dir.path());
        options.term = c.term;
        Terminal t(options);
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_code(), 1);
        EXPECT_NE(t.flat_text().find(c.says), std::string::npos) << t.dump();
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(Options, HelpVersionAndMistakes) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out; // what standard output starts with
        const char* err; // what standard error starts with
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: vorlantic [OPTION]...\n", ""},
        {{"--version"}, 0, "vorlantic " VORLANTIC_VERSION "\nCopyright (C) ", ""},
        {{"--bogus"}, 2, "", "vorlantic: unknown option '--bogus'\nTry 'vorlantic --help'"},
        {{"extra"}, 2, "", "vorlantic: unexpected argument 'extra'\nTry 'vorlantic --help'"},
        {{"--seed"}, 2, "", "vorlantic: option '--seed' needs a number\nTry "},
        {{"--seed", "4294967296"}, 2, "", "vorlantic: the seed must be a whole number from 0"},
        {{"--seed=-1"}, 2, "", "vorlantic: the seed must be a whole number from 0"},
        {{"--theme", "nope"},
         2,
         "",
         "vorlantic: unknown theme 'nope'; the themes are: bandit-hold, city-sewers, crypt, "
         "cult-temple, dwarf-mine, fey-hollow, flooded-caves, wizard-tower\nTry "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        e2e::Scratch dir;
        Options options(dir.path());
        options.name = "vorlantic";
        options.args = c.args;
        e2e::Captured run = e2e::run_without_terminal(options);
        EXPECT_EQ(run.exit_code, c.status);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.err, "");
        }
    }
    // The usage names every option, where files go and where tables are found.
    Options help;
    help.args = {"--help"};
    std::string usage = e2e::run_without_terminal(help).out;
    for (const char* piece :
         {"--seed=N", "--theme=NAME", "--help", "--version", "DLEV<n>.MOD", "Tables:", "  crypt ",
          "  flooded-caves ", "--size=SIZE", "--disk", "--printer", "--levels=N",
          "--character-level=LEVEL", "--directory=DIR", "--fresh"})
        EXPECT_NE(usage.find(piece), std::string::npos) << piece;
}

} // namespace
