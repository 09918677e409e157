// SPDX-License-Identifier: MIT
#include "flow/options.hpp"

#include <gtest/gtest.h>

namespace {

using Action = flow::CommandLine::Action;

// Runs tables of argument lists through flow::parse_command_line and compares what comes back: the
// action, the options of a run, or a piece of the error text. The first test covers the seed, the
// theme, help, version and the general syntax, and hands over theme names. The other two call the
// parser without themes: one checks the answers that replace the dialogue, the other the messages
// for answers that are refused. Nothing is shared between rows, so a new case only needs a new
// row.
TEST(options, ReadTheCommandLine) {
    // The messages list the themes in this order, so two error rows below change with this list.
    const std::vector<std::string> themes = {"crypt", "flooded-caves"};
    struct Case {
        std::vector<std::string> args;
        Action action;
        // Optional, so that a given seed of 0 stays apart from no seed at all; the first two rows
        // hold both cases.
        std::optional<std::uint32_t> seed;
        std::string theme;
        std::string error; // a piece of the message
    };
    // 4294967295 is the greatest 32-bit value and 4294967296 must fail. Leading zeros do not
    // count: the 13 digits of 0004294967295 still fit. A long name may be cut short while one
    // option matches: '--se' can only be --seed, but '--s' also begins --size.
    const Case cases[] = {
        {{}, Action::run, std::nullopt, "", ""},
        {{"--seed", "0"}, Action::run, 0u, "", ""},
        {{"--seed=4294967295"}, Action::run, 4294967295u, "", ""},
        {{"--seed", "00000000001"}, Action::run, 1u, "", ""},
        {{"--seed=0004294967295"}, Action::run, 4294967295u, "", ""},
        {{"--se", "3", "--th=crypt"}, Action::run, 3u, "crypt", ""},
        {{"-h"}, Action::help, std::nullopt, "", ""},
        {{"--", "--seed", "1"}, Action::error, std::nullopt, "", "unexpected argument '--seed'"},
        {{"--s", "1"},
         Action::error,
         std::nullopt,
         "",
         "option '--s' is ambiguous: --seed, --size"},
        {{"--fresh=yes"}, Action::error, std::nullopt, "", "option '--fresh' takes no value"},
        {{"--bogus=1"}, Action::error, std::nullopt, "", "unknown option '--bogus'"},
        {{"--theme", "crypt", "--seed", "12"}, Action::run, 12u, "crypt", ""},
        {{"--theme=flooded-caves"}, Action::run, std::nullopt, "flooded-caves", ""},
        {{"--help", "--bogus"}, Action::help, std::nullopt, "", ""},
        {{"--version"}, Action::version, std::nullopt, "", ""},
        {{"--seed", "12x"}, Action::error, std::nullopt, "", "not '12x'"},
        {{"--seed", "4294967296"}, Action::error, std::nullopt, "", "0 to 4294967295"},
        {{"--seed"}, Action::error, std::nullopt, "", "'--seed' needs a number"},
        {{"--theme", "../tables"},
         Action::error,
         std::nullopt,
         "",
         "unknown theme '../tables'; the themes are: crypt, flooded-caves"},
        {{"--theme"}, Action::error, std::nullopt, "", "the themes are: crypt, flooded-caves"},
        {{"-x"}, Action::error, std::nullopt, "", "unknown option '-x'"},
        {{"DLEV1.MOD"}, Action::error, std::nullopt, "", "unexpected argument 'DLEV1.MOD'"},
    };
    for (const Case& c : cases) {
        // The first row has no arguments, and front() on an empty vector is undefined, hence the
        // test before it.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        flow::CommandLine line = flow::parse_command_line(c.args, themes);
        EXPECT_EQ(line.action, c.action);
        // The seed and theme columns are compared for runs only; in the other rows they just fill
        // the place.
        if (c.action == Action::run) {
            EXPECT_EQ(line.options.seed, c.seed);
            EXPECT_EQ(line.options.theme, c.theme);
        }
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
}

// The options of a run without the dialogue give the answers the menu and the prompts would ask
// for; the other options go with either kind of run.
TEST(options, ARunWithoutTheDialogueTakesItsAnswersFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        program::dos_int size;
        bool printer;
        // The number given, or else the length of the level list: '3,5,9' gives 3 and ' 7 ,32767'
        // gives 2.
        int levels;
        std::vector<program::dos_int> character_levels;
    };
    // A list may be shorter than --levels, as in the first row, and is then kept as typed. Without
    // --size the answer is 8.
    const Case cases[] = {
        {{"--size", "large", "--disk", "--levels", "3", "--character-level", "5"},
         24,
         false,
         3,
         {5}},
        {{"--character-level=3,5,9"}, 8, false, 3, {3, 5, 9}},
        {{"--printer", "--size=medium", "--char", "12", "--levels=4"}, 16, true, 4, {12}},
        {{"--character-level", " 7 ,32767", "--size", "small"}, 8, false, 2, {7, 32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        flow::CommandLine line = flow::parse_command_line(c.args);
        ASSERT_EQ(line.action, Action::run) << line.error;
        // Must be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(line.options.answers);
        const flow::Answers& answers = *line.options.answers;
        EXPECT_EQ(answers.size, c.size);
        EXPECT_EQ(answers.printer, c.printer);
        EXPECT_EQ(answers.levels, c.levels);
        EXPECT_EQ(answers.character_levels, c.character_levels);
    }
    // Without them the dialogue asks; -C and --fresh go with it too.
    flow::CommandLine line = flow::parse_command_line({"-C", "run one", "--fresh", "--seed", "9"});
    ASSERT_EQ(line.action, Action::run) << line.error;
    EXPECT_FALSE(line.options.answers);
    EXPECT_EQ(line.options.directory, "run one");
    EXPECT_TRUE(line.options.fresh);
    // The parsed result is a temporary that lives until the whole check is done, so reading its
    // member here is fine.
    EXPECT_EQ(flow::parse_command_line({"--directory=out"}).options.directory, "out");
    EXPECT_FALSE(flow::parse_command_line({}).options.fresh);
}

TEST(options, AnswersThatCannotBeTakenSayWhy) {
    // Numbers must be plain digits from 1 to 32767, and a bad entry makes the message quote the
    // whole list, as with '1,,2'. More character levels than --levels is refused, though fewer is
    // accepted. The --disk and --printer pair stands in both orders because neither may win by
    // coming last.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--size", "huge", "--character-level", "1"},
         "unknown size 'huge' (small, medium or large)"},
        {{"--size"}, "option '--size' needs a size: small, medium or large"},
        {{"--disk", "--levels", "2"}, "a run without the dialogue needs --character-level"},
        {{"--disk", "--printer", "--character-level", "1"}, "give one of them"},
        {{"--printer", "--disk", "--character-level", "1"}, "give one of them"},
        {{"--levels", "0", "--character-level", "1"},
         "--levels takes a number from 1 to 32767, not '0'"},
        {{"--levels", "3x", "--character-level", "1"}, "not '3x'"},
        {{"--levels", "2", "--character-level", "1,2,3"},
         "--character-level gives 3 levels, --levels only 2"},
        {{"--character-level", "7abc"}, "not '7abc'"},
        {{"--character-level", "+7"}, "not '+7'"},
        {{"--character-level", "3.9"}, "not '3.9'"},
        {{"--character-level", "1,,2"}, "not '1,,2'"},
        {{"--character-level", "32768"}, "not '32768'"},
        {{"--character-level", ""}, "not ''"},
        {{"-C"}, "option '-C' needs a folder"},
        {{"--directory="}, "option '--directory' needs a folder"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        flow::CommandLine line = flow::parse_command_line(args);
        // An EXPECT, so that a wrong action still lets the message be checked and printed.
        EXPECT_EQ(line.action, Action::error);
        EXPECT_NE(line.error.find(message), std::string::npos) << line.error;
    }
}

} // namespace
