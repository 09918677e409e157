// SPDX-License-Identifier: MIT
#include "flow/options.hpp"

#include <gtest/gtest.h>

namespace {

using Action = flow::CommandLine::Action;

TEST(options, ReadTheCommandLine) {
    const std::vector<std::string> themes = {"crypt", "flooded-caves"};
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<std::uint32_t> seed;
        std::string theme;
        std::string error; // a piece of the message
    };
    const Case cases[] = {
        {{}, Action::run, std::nullopt, "", ""},
        {{"--seed", "0"}, Action::run, 0u, "", ""},
        {{"--seed=4294967295"}, Action::run, 4294967295u, "", ""},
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
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        flow::CommandLine line = flow::parse_command_line(c.args, themes);
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::run) {
            EXPECT_EQ(line.options.seed, c.seed);
            EXPECT_EQ(line.options.theme, c.theme);
        }
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
}

} // namespace
