// SPDX-License-Identifier: MIT
// One command-line convention for both programs, through the real programs: usage errors in
// the GNU form, --help within 79 columns, the GNU --version, output that cannot be written,
// NO_COLOR, the bash completion of both; and the character-level replies the dialogue takes.
#include "dialogue.hpp"
#include "harness.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::Options;
using e2e::Terminal;

// Held as a std::string so that a literal can be joined to it with +, as the last reply of the
// character level test does.
const std::string ENTER(e2e::ENTER);
constexpr const char* LEVEL_HINT = "The level of the characters is a number from 1 to 32767.";

// The sheet program is looked for beside the first one, so both have to be built into the same
// folder.
fs::path sheet_program() {
    return e2e::program_path().parent_path() / "vorlantic-sheet";
}

// A run of one of the two programs as a shell finds it on the PATH.
e2e::Captured run_named(const std::string& name, std::vector<std::string> args,
                        const fs::path& dir = {}) {
    // The name picks the file to run and is also what the program is told it was started as. Any
    // name other than "vorlantic" runs the sheet program.
    Options options(dir);
    options.program = name == "vorlantic" ? e2e::program_path() : sheet_program();
    options.name = name;
    options.args = std::move(args);
    return e2e::run_without_terminal(options);
}

// getline drops the newline, so the sizes measured by the callers leave it out. A newline at the
// end of the text adds no empty last line, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(UsageErrors, BothProgramsNameTheMistakeAndWhereTheHelpIs) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* problem;
    };
    // "--s" begins both --seed and --size, so it is refused as ambiguous, not resolved to the
    // first. After "--" even "--seed" is a plain argument, and this program takes none. The cases
    // with DLEV1.MOD run in a folder without that file, so they also hold the sheet program to
    // judging its options before it misses the module.
    const Case cases[] = {
        {"vorlantic", {"--bogus"}, "unknown option '--bogus'"},
        {"vorlantic", {"-x"}, "unknown option '-x'"},
        {"vorlantic", {"--s=1"}, "option '--s' is ambiguous: --seed, --size"},
        {"vorlantic", {"--fresh=yes"}, "option '--fresh' takes no value"},
        {"vorlantic", {"--seed"}, "option '--seed' needs a number"},
        {"vorlantic",
         {"--seed", "12x"},
         "the seed must be a whole number from 0 to 4294967295, "
         "not '12x'"},
        {"vorlantic", {"--size", "huge"}, "unknown size 'huge' (small, medium or large)"},
        {"vorlantic",
         {"--disk"},
         "a run without the dialogue needs --character-level: the "
         "level of the player characters"},
        {"vorlantic",
         {"--character-level", "7abc"},
         "--character-level takes levels from 1 to "
         "32767 with a comma between two, not '7abc'"},
        {"vorlantic", {"--", "--seed"}, "unexpected argument '--seed'"},
        {"vorlantic-sheet", {"--bogus", "DLEV1.MOD"}, "unknown option '--bogus'"},
        {"vorlantic-sheet",
         {"--p", "DLEV1.MOD"},
         "option '--p' is ambiguous: --players, "
         "--paper, --print"},
        {"vorlantic-sheet", {"--quiet=1", "DLEV1.MOD"}, "option '--quiet' takes no value"},
        {"vorlantic-sheet", {"DLEV1.MOD", "-f"}, "option '-f' needs a value"},
        {"vorlantic-sheet", {}, "no module file given"},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, and the last case has no arguments.
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args.front()));
        e2e::Scratch dir;
        e2e::Captured run = run_named(c.program, c.args, dir.path());
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.out, "");
        // The whole error output is compared, so one extra line fails the case. For "-x" it is
        // "vorlantic: unknown option '-x'", then "Try 'vorlantic --help' for more information."
        EXPECT_EQ(run.err, std::string(c.program) + ": " + c.problem + "\nTry '" + c.program +
                               " --help' for more information.\n");
        // A usage error has to end the run before the program creates anything in its folder.
        EXPECT_TRUE(dir.names().empty());
    }
    // The line names the program as it was started.
    Options by_path;
    // Only the name changes here. The program file stays the default, so the hint must come from
    // the name it was started under and not from a fixed text.
    by_path.name = "build/vorlantic";
    by_path.args = {"--bogus"};
    EXPECT_TRUE(e2e::run_without_terminal(by_path).err.ends_with(
        "\nTry 'build/vorlantic --help' for more information.\n"));
}

TEST(Help, FitsIn79ColumnsAndTheVersionIsInTheGnuForm) {
    for (const char* program : {"vorlantic", "vorlantic-sheet"}) {
        SCOPED_TRACE(program);
        e2e::Captured help = run_named(program, {"--help"});
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_EQ(help.err, "");
        // An ASSERT leaves the whole test, so if the first program fails here the second is not
        // tried.
        ASSERT_TRUE(help.out.starts_with(std::string("Usage: ") + program + " [OPTION]..."));
        // size() counts bytes, which equals columns as long as the help is plain ASCII. A line of
        // 79 passes and one of 80 fails.
        for (const std::string& line : lines_of(help.out))
            EXPECT_LE(line.size(), 79u) << line;
        // -h and an abbreviation are the same option.
        EXPECT_EQ(run_named(program, {"-h"}).out, help.out);
        EXPECT_EQ(run_named(program, {"--he"}).out, help.out);

        // The shortened form is used on purpose: it checks the version and the abbreviation in one
        // run.
        e2e::Captured version = run_named(program, {"--vers"});
        EXPECT_EQ(version.exit_code, 0);
        std::vector<std::string> lines = lines_of(version.out);
        // The three lines indexed below must exist, or the reads would run past the end of the
        // vector.
        ASSERT_GE(lines.size(), 3u) << version.out;
        // VORLANTIC_VERSION must be a string literal, because the compiler joins it to the " "
        // before it.
        EXPECT_EQ(lines[0], std::string(program) + " " VORLANTIC_VERSION);
        EXPECT_TRUE(lines[1].starts_with("Copyright (C) 2026 ")) << lines[1];
        EXPECT_TRUE(lines[2].starts_with("License MIT")) << lines[2];
    }
}

// The status of a shell command line.
int status_of(const std::string& command) {
    // system() returns a wait status, not an exit code, so the code has to be unpacked. A shell
    // that did not exit normally, or could not be started, gives -1, which no real exit code from
    // 0 to 255 can equal.
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// /dev/full can be opened but refuses each write with ENOSPC. The program therefore has to notice
// the failed write itself, report it on the error stream and exit with 1.
TEST(Help, OutputThatCannotBeWrittenIsAFailure) {
    e2e::Scratch dir;
    for (const fs::path& program : {e2e::program_path(), sheet_program()}) {
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(program.filename().string() + " " + option);
            const fs::path err = dir / "err";
            EXPECT_EQ(status_of("'" + program.string() + "' " + option + " >/dev/full 2>'" +
                                err.string() + "'"),
                      1);
            EXPECT_NE(e2e::file_bytes(err).find("No space left on device"), std::string::npos)
                << e2e::file_bytes(err);
        }
    }
}

// NO_COLOR set and not empty gives the screens of a terminal without colours: no title, the
// chosen lines in bold, nothing in colour.
TEST(NoColor, GivesTheMonochromeScreens) {
    e2e::Scratch dir;
    Options options(dir.path());
    options.env = {{"NO_COLOR", "1"}};
    Terminal t(options);
    ASSERT_TRUE(t.wait_until([&] { return !t.blank(); })) << t.dump();
    // No key has been sent yet, so the menu has to come up by itself, without a title waiting for
    // one.
    ASSERT_TRUE(t.wait_for_text("5=print to disk")) << t.dump();
    EXPECT_FALSE(t.shows(e2e::TITLE_PROMPT)) << t.dump();
    // Row 8 holds the chosen line and row 10 one that is not chosen. Checking both shows that bold
    // marks the choice and is not simply on everywhere.
    EXPECT_TRUE(t.bold_at(30, 8));
    EXPECT_FALSE(t.bold_at(30, 10));
    // The frame is yellow and the heading light red where there are colours.
    EXPECT_EQ(t.colour_at(28, 7), 7) << t.dump();
    EXPECT_EQ(t.colour_at(30, 5), 7) << t.dump();
    // The first program has to be gone before the second one starts in the same folder.
    t.send(std::string(e2e::CTRL_C));
    ASSERT_TRUE(t.wait_exit()) << t.dump();

    // Set but empty, it asks for nothing: the title shows.
    options.env = {{"NO_COLOR", ""}};
    Terminal coloured(options);
    EXPECT_TRUE(coloured.wait_for_text(e2e::TITLE_PROMPT)) << coloured.dump();
}

// A character level is digits alone, blanks around them allowed: anything else is asked again.
TEST(Replies, ACharacterLevelIsDigitsAlone) {
    e2e::Scratch dir;
    dir.copy_tables();
    Terminal t(Options(dir.path()));
    ASSERT_TRUE(e2e::ask_levels(t, "56", 1)) << t.dump();
    ASSERT_TRUE(e2e::wait_question(t, 1)) << t.dump();
    // Each reply holds digits that a lenient number parser would accept: strtol reads "7abc" and
    // "12th" as 7 and 12, and "3.9" as 3.
    for (const char* reply : {"7abc", "3.9", "+7", "7 7", "12th", "0x10"}) {
        SCOPED_TRACE(reply);
        t.send(reply);
        // The reply must be seen in its field before ENTER goes out. From the second reply on, the
        // hint is already on the screen and the field already blank, so without this step the next
        // wait could pass on the state left by the previous reply.
        ASSERT_TRUE(t.wait_until([&] {
            return t.text_at(68, 6, static_cast<int>(std::string(reply).size())) == reply;
        })) << t.dump();
        t.send(ENTER);
        ASSERT_TRUE(t.wait_until([&] {
            return t.shows(LEVEL_HINT) && t.text_at(68, 6, 13) == std::string(13, ' ');
        })) << t.dump();
        EXPECT_TRUE(t.running());
    }
    // The blanks are dropped and the leading zero does not make it octal: 012 must be read as 12,
    // not 10. The module text below shows which level was taken.
    t.send("  012  " + ENTER);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_NE(dir.read("DLEV1.MOD").find("For characters of level 12 or higher"),
              std::string::npos);
}

// What bash offers after the words typed, each completion on a line of its own.
std::string completions(const e2e::Scratch& dir, const std::string& words) {
    // Both files lie in the folder in which the completion looks for names, so a test word that
    // begins with "comp" would find them too.
    const fs::path script = dir / "complete.sh";
    const fs::path out = dir / "completions";
    // This does by hand what bash does at a Tab. The words are pasted unquoted so that the shell
    // splits them: "vorlantic --si" gives two words and COMP_CWORD 1, and a final '' stands for a
    // new word not yet begun. The function is looked up under the bare program name, by taking the
    // word after -F from complete -p. Only then does the first word become the full path of the
    // built program.
    dir.write(
        "complete.sh",
        "source '" + (e2e::source_dir() / "completion/vorlantic").string() + "'\n" + "source '" +
            (e2e::source_dir() / "completion/vorlantic-sheet").string() + "'\n" + "COMP_WORDS=(" +
            words + ")\n" + "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n" +
            "function=$(complete -p \"${COMP_WORDS[0]##*/}\" | sed 's/.*-F \\([^ ]*\\).*/\\1/')\n" +
            "COMP_WORDS[0]=" + e2e::program_path().parent_path().string() + "/${COMP_WORDS[0]}\n" +
            "\"$function\"\n" + "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n");
    // Errors from bash go into the same file, so a broken completion script shows up in the
    // comparison although the status is ignored.
    status_of("cd '" + dir.path().string() + "' && bash --norc '" + script.string() + "' >'" +
              out.string() + "' 2>&1");
    // With nothing to offer, printf still prints one newline, so the result is "\n" and not an
    // empty string.
    return e2e::file_bytes(out);
}

TEST(Completion, BothProgramsCompleteTheirOptionsValuesAndFiles) {
    e2e::Scratch dir;
    // The backup DLEV1.MOD~ must never be offered, and DLEV1.pdf only where a book is asked for.
    for (const char* name : {"DLEV1.MOD", "DLEV2.PRN", "DLEV1.MOD~", "DLEV1.pdf", "notes.txt"})
        dir.write(name, "");
    fs::create_directory(dir / "DLEVold");
    // Options that need a value are offered with their "=", as "--size=", and a plain switch such
    // as "--fresh" without it. A value is completed in three spellings: as a word of its own,
    // after a separate "=" as bash splits it while typing, and joined as in "--size=me". Folders
    // are offered wherever a file or folder is expected.
    const std::pair<std::string, std::string> cases[] = {
        {"vorlantic --si", "--size=\n"},
        {"vorlantic --size ''", "large\nmedium\nsmall\n"},
        {"vorlantic --size = la", "large\n"},
        {"vorlantic --size=me", "medium\n"},
        {"vorlantic --theme cr", "crypt\n"},
        {"vorlantic --theme=f", "fey-hollow\nflooded-caves\n"},
        {"vorlantic --fr", "--fresh\n"},
        {"vorlantic -C DL", "DLEVold\n"},
        {"vorlantic-sheet -f ''", "html\npdf\npng\nsvg\nuvtt\n"},
        {"vorlantic-sheet --joins o", "open\n"},
        {"vorlantic-sheet --nu", "--numbers\n"},
        {"vorlantic-sheet --format=s", "svg\n"},
        {"vorlantic-sheet --paper=l", "legal\nletter\n"},
        {"vorlantic-sheet --style ''", "blue\ngrey\nink\n"},
        {"vorlantic-sheet --sc", "--scale=\n"},
        {"vorlantic-sheet --book DL", "DLEV1.pdf\nDLEVold\n"},
        {"vorlantic-sheet --pl", "--players\n"},
        {"vorlantic-sheet DL", "DLEV1.MOD\nDLEV2.PRN\nDLEVold\n"},
        {"vorlantic-sheet -o DL", "DLEVold\n"},
    };
    for (const auto& [words, offered] : cases) {
        SCOPED_TRACE(words);
        EXPECT_EQ(completions(dir, words), offered);
    }
}

} // namespace
