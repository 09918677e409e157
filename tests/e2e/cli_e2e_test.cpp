// SPDX-License-Identifier: MIT
// The builder for scripts and for people who come back, through the real programs: a run
// without the dialogue under pipes, a folder of its own, the files of an earlier run kept and
// named, --fresh, and the closing notice's commands run as printed.
#include "dialogue.hpp"
#include "harness.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::Options;
using e2e::Terminal;

const std::string ENTER(e2e::ENTER);

fs::path sheet_program() {
    return e2e::program_path().parent_path() / "vorlantic-sheet";
}

std::string level_name(int n, const char* kind = ".MOD") {
    return "DLEV" + std::to_string(n) + kind;
}

// A run with the dialogue, every answer typed at once: the menu keys, the number of levels,
// then each level's character level (and, with printer output, the key for the paper).
void dialogue_run(const fs::path& dir, const std::string& keys,
                  const std::vector<int>& character_levels, std::vector<std::string> args,
                  bool printer = false) {
    Options options(dir);
    options.args = std::move(args);
    Terminal t(options);
    ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    std::string typed = keys + std::to_string(character_levels.size()) + ENTER;
    for (int level : character_levels)
        typed += std::to_string(level) + ENTER + (printer ? ENTER : "");
    t.send(typed);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    ASSERT_EQ(t.exit_code(), 1) << t.dump();
}

e2e::Captured quiet_run(const fs::path& dir, std::vector<std::string> args,
                        const std::string& name = "vorlantic") {
    Options options(dir);
    options.name = name;
    options.args = std::move(args);
    return e2e::run_without_terminal(options);
}

// The room names of a module file, in the order of the rooms (empty rooms left out).
std::vector<std::string> room_names(const std::string& module) {
    std::vector<std::string> names;
    static const std::regex heading("\r\nRoom [0-9]+\r\n----\r\n([^\r]*)\r\n");
    for (auto at = std::sregex_iterator(module.begin(), module.end(), heading);
         at != std::sregex_iterator(); ++at)
        if ((*at)[1] != "****Empty Room****") names.push_back((*at)[1]);
    return names;
}

std::size_t room_count(const std::string& module) {
    static const std::regex heading("\r\nRoom [0-9]+\r\n----\r\n");
    return static_cast<std::size_t>(std::distance(
        std::sregex_iterator(module.begin(), module.end(), heading), std::sregex_iterator()));
}

// The items of the contents lists of a module file, in order.
std::vector<std::string> contents_items(const std::string& module) {
    std::vector<std::string> items;
    const std::string listed = "This room contains the following:\r\n";
    const std::string indent(8, ' ');
    for (std::size_t at = 0; (at = module.find(listed, at)) != std::string::npos;) {
        at += listed.size();
        while (module.compare(at, indent.size(), indent) == 0) {
            std::size_t end = module.find("\r\n", at);
            items.push_back(module.substr(at + indent.size(), end - at - indent.size()));
            at = end + 2;
        }
    }
    return items;
}

TEST(WithoutTheDialogue, UnderPipesItBuildsTheFilesTheDialogueBuilds) {
    e2e::Scratch asked, given;
    asked.copy_tables();
    given.copy_tables();
    dialogue_run(asked.path(), "356", {4, 9, 9}, {"--seed", "2024"});
    // Leading zeros count for nothing in a seed.
    e2e::Captured run = quiet_run(given.path(), {"--seed", "0002024", "--size", "large", "--disk",
                                                 "--levels", "3", "--character-level", "4,9"});
    EXPECT_EQ(run.exit_code, 0) << run.err << run.out;
    std::string progress;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::string module = given.read(level_name(n));
        ASSERT_FALSE(module.empty());
        EXPECT_EQ(module, asked.read(level_name(n)));
        progress +=
            level_name(n) + ": large map, " + std::to_string(room_count(module)) + " rooms\n";
    }
    EXPECT_NE(given.read(level_name(2)).find("For characters of level 9 or higher"),
              std::string::npos);
    // One line a level on standard error, the closing notice on standard output.
    EXPECT_EQ(run.err, progress);
    EXPECT_TRUE(run.out.starts_with("Vorlantic Quennick is done: 3 dungeon levels were built.\n"
                                    "Files written: DLEV1.MOD, DLEV2.MOD, DLEV3.MOD\n"))
        << run.out;
    EXPECT_NE(run.out.find("Seed 2024: vorlantic --seed 2024 --size large --disk --levels 3 "
                           "--character-level 4,9"),
              std::string::npos)
        << run.out;

    // Printer output: with no print server each level lands in its DLEV<n>.PRN, as the
    // dialogue's does, and no paper wait holds the run.
    e2e::Scratch printed, printed_asked;
    printed.copy_tables();
    printed_asked.copy_tables();
    dialogue_run(printed_asked.path(), "246", {12, 3}, {"--seed", "8"}, true);
    run = quiet_run(printed.path(),
                    {"--seed=8", "--printer", "--size=medium", "--character-level=12,3"});
    EXPECT_EQ(run.exit_code, 0) << run.err << run.out;
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(printed.read(level_name(n, ".PRN")).empty());
        EXPECT_EQ(printed.read(level_name(n, ".PRN")), printed_asked.read(level_name(n, ".PRN")));
        EXPECT_NE(run.err.find("Dungeon level " + std::to_string(n) + ": medium map, "),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Printer output saved to " + level_name(n, ".PRN")),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(printed.names().size(), printed_asked.names().size());
}

// A run that fails says why on standard error and ends with status 1.
TEST(WithoutTheDialogue, AFailureEndsItWithStatusOne) {
    e2e::Scratch dir;
    dir.copy_tables();
    dir.write("trap.tbl", "@\n");
    e2e::Captured run = quiet_run(dir.path(), {"--character-level", "3"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Table file has no entries: trap.tbl\n");
    EXPECT_FALSE(dir.exists("DLEV1.MOD"));

    fs::create_directory(dir / "DLEV2.MOD");
    dir.copy_tables();
    run = quiet_run(dir.path(), {"--levels", "3", "--character-level", "3"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Cannot write DLEV2.MOD: Is a directory"), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.starts_with("DLEV1.MOD: small map, ")) << run.err;
}

TEST(Folders, TheFolderGivenHoldsTheFilesAndTablesStillComeFromTheWorkingFolder) {
    e2e::Scratch dir;
    const std::string own_name = "Hall of the gamemaster's own";
    dir.write("rmname.tbl", own_name + "\n@\n");
    e2e::Captured run =
        quiet_run(dir.path(), {"-C", "maps/level set", "--levels=2", "--character-level=5"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"maps", "rmname.tbl"}));
    for (int n = 1; n <= 2; ++n) {
        std::vector<std::string> names = room_names(dir.read("maps/level set/" + level_name(n)));
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  std::set<std::string>{own_name});
    }
    EXPECT_EQ(run.err.rfind("maps/level set/DLEV1.MOD: small map, ", 0), 0u) << run.err;
    EXPECT_NE(run.out.find("Files written: maps/level set/DLEV1.MOD, maps/level set/DLEV2.MOD\n"),
              std::string::npos)
        << run.out;

    // The dialogue writes there too, and says so.
    Options options(dir.path());
    options.args = {"--directory=maps/other"};
    Terminal t(options);
    ASSERT_TRUE(e2e::ask_levels(t, "56", 1)) << t.dump();
    ASSERT_TRUE(e2e::finish_levels(t, 1)) << t.dump();
    EXPECT_NE(dir.read("maps/other/DLEV1.MOD").find(own_name), std::string::npos);
    EXPECT_TRUE(t.shows("Files written: maps/other/DLEV1.MOD")) << t.dump();
    EXPECT_FALSE(dir.exists("DLEV1.MOD"));
}

TEST(EarlierRuns, FilesReplacedAreKeptAsBackupsAndHigherLevelsAreNamed) {
    e2e::Scratch dir;
    dir.copy_tables();
    for (int n = 1; n <= 3; ++n)
        dir.write(level_name(n), "the earlier " + level_name(n) + "\r\n");
    e2e::Captured run = quiet_run(dir.path(), {"--levels", "2", "--character-level", "4"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(dir.read("DLEV1.MOD~"), "the earlier DLEV1.MOD\r\n");
    EXPECT_EQ(dir.read("DLEV2.MOD~"), "the earlier DLEV2.MOD\r\n");
    EXPECT_EQ(dir.read("DLEV3.MOD"), "the earlier DLEV3.MOD\r\n");
    EXPECT_FALSE(dir.exists("DLEV3.MOD~"));
    EXPECT_NE(run.out.find("\n2 earlier files kept as backups: DLEV1.MOD~, DLEV2.MOD~\n"
                           "Left from an earlier run: DLEV3.MOD\n"),
              std::string::npos)
        << run.out;

    // One backup: the next run keeps this run's files in place of the earlier ones.
    const std::string first = dir.read("DLEV1.MOD");
    run = quiet_run(dir.path(), {"--character-level", "4"});
    EXPECT_EQ(dir.read("DLEV1.MOD~"), first);
    EXPECT_NE(run.out.find("1 earlier file kept as a backup: DLEV1.MOD~\n"
                           "Left from an earlier run: DLEV2.MOD, DLEV3.MOD\n"),
              std::string::npos)
        << run.out;

    // The dialogue keeps them the same way, before its first level, and a stop names the
    // level it cut short.
    const std::string second = dir.read("DLEV2.MOD");
    Terminal t(Options(dir.path()));
    ASSERT_TRUE(e2e::ask_levels(t, "56", 3)) << t.dump();
    ASSERT_TRUE(e2e::wait_question(t, 1)) << t.dump();
    t.send("1" + ENTER);
    ASSERT_TRUE(e2e::wait_question(t, 2)) << t.dump();
    t.send(std::string(e2e::CTRL_C));
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_TRUE(t.shows("DLEV2.MOD: the map only, stopped before its module")) << t.dump();
    EXPECT_TRUE(t.shows("3 earlier files kept as backups: DLEV1.MOD~, DLEV2.MOD~, "
                        "DLEV3.MOD~"))
        << t.dump();
    EXPECT_EQ(dir.read("DLEV2.MOD~"), second);
    EXPECT_EQ(dir.read("DLEV3.MOD~"), "the earlier DLEV3.MOD\r\n");
}

// How often each entry came, and whether none came again before all had come once.
::testing::AssertionResult dealt_like_a_deck(const std::vector<std::string>& picks,
                                             std::size_t entries) {
    std::map<std::string, std::size_t> seen;
    for (std::size_t n = 0; n < picks.size(); ++n) {
        // Within each round of `entries` picks every entry comes once.
        std::size_t round = n / entries;
        if (seen[picks[n]] != round)
            return ::testing::AssertionFailure()
                   << "'" << picks[n] << "' again at pick " << n + 1 << " of " << picks.size();
        ++seen[picks[n]];
    }
    if (seen.size() > entries) return ::testing::AssertionFailure() << "entries not in the table";
    return ::testing::AssertionSuccess();
}

TEST(Fresh, NoEntryComesTwiceInALevelWhileOthersAreLeft) {
    e2e::Scratch dir, again, plain;
    const std::vector<std::string> names = {"Armoury", "Bakery",        "Chapel",
                                            "Den",     "Exercise yard", "Forge"};
    const std::vector<std::string> items = {"a bucket", "a torn map", "a pewter mug", "a broom"};
    for (const e2e::Scratch* folder : {&dir, &again, &plain}) {
        folder->copy_tables();
        std::string rooms, contents;
        for (const std::string& name : names)
            rooms += name + "\n";
        for (const std::string& item : items)
            contents += item + "\n";
        folder->write("rmname.tbl", rooms + "@\n");
        folder->write("contents.tbl", contents + "@\n");
    }
    const std::vector<std::string> args = {"--fresh",           "--seed", "11", "--size", "large",
                                           "--character-level", "6,6"};
    e2e::Captured run = quiet_run(dir.path(), args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        std::string module = dir.read(level_name(n));
        std::vector<std::string> named = room_names(module);
        std::vector<std::string> listed = contents_items(module);
        ASSERT_GT(named.size(), 2 * names.size());
        ASSERT_GT(listed.size(), 2 * items.size());
        EXPECT_TRUE(dealt_like_a_deck(named, names.size()));
        EXPECT_TRUE(dealt_like_a_deck(listed, items.size()));
    }
    // The same seed builds the same files; the notice's command names --fresh.
    ASSERT_EQ(quiet_run(again.path(), args).exit_code, 0);
    ASSERT_EQ(
        quiet_run(plain.path(), {"--seed", "11", "--size", "large", "--character-level", "6,6"})
            .exit_code,
        0);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(again.read(level_name(n)), dir.read(level_name(n))) << n;
        EXPECT_NE(plain.read(level_name(n)), dir.read(level_name(n))) << n;
        // Without --fresh the picks are independent: a name comes again within a round.
        EXPECT_FALSE(dealt_like_a_deck(room_names(plain.read(level_name(n))), names.size())) << n;
    }
    EXPECT_NE(run.out.find("--character-level 6,6 --fresh"), std::string::npos) << run.out;

    // With the shipped tables a large level names every room differently.
    e2e::Scratch shipped;
    shipped.copy_tables();
    ASSERT_EQ(
        quiet_run(shipped.path(), {"--fresh", "--size=large", "--character-level=9"}).exit_code, 0);
    std::vector<std::string> named = room_names(shipped.read("DLEV1.MOD"));
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(std::set<std::string>(named.begin(), named.end()).size(), named.size());
}

// The text of the notice's line that begins with lead, up to the end of its command.
std::string notice_command(const std::string& notice, const std::string& lead) {
    std::size_t at = notice.find(lead);
    if (at == std::string::npos) return "";
    at += lead.size();
    std::size_t end = notice.find('\n', at);
    std::string command = notice.substr(at, end - at);
    const std::string rest = " builds this dungeon again.";
    if (command.ends_with(rest)) command.erase(command.size() - rest.size());
    return command;
}

// Started by a path, the program names both programs by that path in its notice, and the
// commands work as printed from the folder it was started in.
TEST(Commands, TheNoticesCommandsRunAsPrintedFromABuildFolder) {
    e2e::Scratch dir;
    dir.copy_tables();
    fs::create_directory(dir / "build");
    fs::create_symlink(e2e::program_path(), dir / "build/vorlantic");
    fs::create_symlink(sheet_program(), dir / "build/vorlantic-sheet");
    Options options(dir.path());
    options.program = dir / "build/vorlantic";
    options.name = "build/vorlantic";
    options.args = {"--seed", "9", "--levels", "2", "--character-level", "3"};
    e2e::Captured run = e2e::run_without_terminal(options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string sheets = notice_command(run.out, "Make sheets of them: ");
    const std::string rebuild = notice_command(run.out, "Seed 9: ");
    EXPECT_EQ(sheets, "build/vorlantic-sheet DLEV1.MOD DLEV2.MOD") << run.out;
    EXPECT_TRUE(rebuild.starts_with("build/vorlantic --seed 9 ")) << run.out;

    const fs::path log = dir / "command.log";
    ASSERT_TRUE(e2e::run_logged("cd '" + dir.path().string() + "' && " + sheets, log))
        << e2e::file_bytes(log);
    EXPECT_TRUE(dir.exists("DLEV1.pdf"));
    EXPECT_TRUE(dir.exists("DLEV2.pdf"));
    const std::string first = dir.read("DLEV1.MOD");
    ASSERT_TRUE(e2e::run_logged("cd '" + dir.path().string() + "' && " + rebuild, log))
        << e2e::file_bytes(log);
    EXPECT_EQ(dir.read("DLEV1.MOD~"), first);
    EXPECT_EQ(dir.read("DLEV1.MOD"), first);
    EXPECT_EQ(dir.read("DLEV2.MOD"), dir.read("DLEV2.MOD~"));

    // The dialogue's notice names them the same way.
    options.args = {"--seed", "9"};
    Terminal t(options);
    ASSERT_TRUE(e2e::ask_levels(t, "56", 1)) << t.dump();
    ASSERT_TRUE(e2e::finish_levels(t, 1)) << t.dump();
    EXPECT_TRUE(t.shows("Make sheets of them: build/vorlantic-sheet DLEV1.MOD")) << t.dump();
    // Too long for one line with the rest of its sentence, the command keeps its line.
    EXPECT_TRUE(t.shows("Seed 9: build/vorlantic --seed 9")) << t.dump();
    EXPECT_TRUE(t.shows("  builds this dungeon again from the same answers.")) << t.dump();
}

} // namespace
