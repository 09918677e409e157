// SPDX-License-Identifier: MIT
// Where a table is looked for: the working directory first, then the program's data folders.
#include "platform/platform.hpp"
#include "platform/table_path.hpp"
#include "support/sandbox.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Places = std::vector<std::string>;

// Checks the table lookup from both ends: which data folders follow from the path of the program,
// and in what order those folders are searched for a file. The first test compares whole folder
// lists for a few program paths. The fixture tests write tiny tables into a scratch folder that
// serves as the working directory, hand folders to set_table_dirs, and ask find_table which copy
// wins. Folder list and theme are state kept by the platform module between calls, so a lookup
// depends on the set_table_dirs and set_theme calls made before it.
TEST(table_path, DataFoldersFollowWhereTheProgramLies) {
    const std::string installed = VORLANTIC_TEST_INSTALL_DATA;
    const std::string gamesdir = VORLANTIC_TEST_INSTALL_GAMESDIR;
    // A made-up root goes in front of the configured games folder, so the data folder expected
    // first is the configured one moved under that same root.
    const std::string relocated = "/scratch/root" + gamesdir;
    struct Case {
        const char* what;
        std::string program;
        Places dirs;
    };
    // Whole lists are compared, so order and extra folders count. Every row but the build folder
    // ends with the configured install folder, even when the program path is empty.
    const Case cases[] = {
        {"in its build folder",
         std::string(VORLANTIC_TEST_BUILD_DIR) + "/vorlantic",
         {VORLANTIC_SHIPPED_TABLES}},
        {"where it was installed", gamesdir + "/vorlantic", {installed}},
        {"in an unpacked copy of the install",
         relocated + "/vorlantic",
         {(fs::path("/scratch/root" + installed)).lexically_normal().string(), installed}},
        // The games layout, whatever the prefix: games/ beside share/games/vorlantic.
        {"in the games folder of another prefix",
         "/opt/quest/games/vorlantic",
         {"/opt/quest/share/games/vorlantic", installed}},
        {"nowhere known", "", {installed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::program_table_dirs(c.program), c.dirs);
    }
}

class TableLookup : public testing_support::Sandbox {};

TEST_F(TableLookup, TestsReachOnlyTheirOwnScratchTables) {
    // This test sets no folders, so the list must hold the working directory alone; otherwise a
    // test could read shipped tables without asking for them.
    EXPECT_EQ(platform::table_search_places(), Places{"the working directory"});
    // No such file was written here: a name found nowhere comes back unchanged, not as an empty
    // string.
    EXPECT_EQ(platform::find_table("level1.tbl"), "level1.tbl");
}

TEST_F(TableLookup, WorkingDirectoryFirstThenEachFolderInTurn) {
    fs::create_directories(dir / "first");
    fs::create_directories(dir / "second");
    const std::string first = (dir / "first").string();
    const std::string second = (dir / "second").string();
    testing_support::write_file(dir / "here.tbl", "@\n");
    testing_support::write_file(dir / "first" / "here.tbl", "@\n");
    testing_support::write_file(dir / "first" / "both.tbl", "@\n");
    testing_support::write_file(dir / "second" / "both.tbl", "@\n");
    testing_support::write_file(dir / "second" / "last.tbl", "@\n");
    // A folder bearing a table's name is not a table, so the lookup must pass over it and go on to
    // the file in second.
    fs::create_directories(dir / "first" / "folder.tbl");
    testing_support::write_file(dir / "second" / "folder.tbl", "@\n");
    platform::set_table_dirs({first, second});

    EXPECT_EQ(platform::table_search_places(), (Places{"the working directory", first, second}));
    struct Case {
        const char* name;
        std::string found;
    };
    // A hit in the working directory is given as the bare name, a hit in a data folder as the full
    // path.
    const Case cases[] = {
        {"here.tbl", "here.tbl"},
        {"both.tbl", (fs::path(first) / "both.tbl").string()},
        {"last.tbl", (fs::path(second) / "last.tbl").string()},
        {"folder.tbl", (fs::path(second) / "folder.tbl").string()},
        {"nowhere.tbl", "nowhere.tbl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::find_table(c.name), c.found);
    }
}

// A theme's folder comes after the working directory and before the shipped set, so a theme
// may leave a table out and a gamemaster's own file still wins.
TEST_F(TableLookup, AThemeComesBetweenTheWorkingDirectoryAndTheShippedSet) {
    const fs::path shipped = dir / "shipped";
    const fs::path crypt = shipped / "themes" / "crypt";
    fs::create_directories(crypt);
    fs::create_directories(shipped / "themes" / "caves");
    // This theme gets no about.txt, so it must still be listed, with an empty line.
    fs::create_directories(shipped / "themes" / "keep");
    testing_support::write_file(crypt / "about.txt", "a crypt of the old dead\n");
    testing_support::write_file(shipped / "themes" / "caves" / "about.txt", "wet caves\n");
    // Laid in layers: own.tbl lies in all three places, themed.tbl in the theme and the shipped
    // folder, shipped.tbl in the shipped folder only. Each lookup below thus shows one layer
    // winning.
    for (const char* name : {"own.tbl", "themed.tbl", "shipped.tbl"})
        testing_support::write_file(shipped / name, "@\n");
    for (const char* name : {"own.tbl", "themed.tbl"})
        testing_support::write_file(crypt / name, "@\n");
    testing_support::write_file(dir / "own.tbl", "@\n");
    platform::set_table_dirs({shipped.string()});

    // Every folder under themes/ is a theme, with its line where it has one.
    std::vector<std::string> names, abouts;
    // The folders were made as crypt, caves, keep but are expected in order of name, and each
    // about text without its line end.
    for (const platform::Theme& theme : platform::themes()) {
        names.push_back(theme.name);
        abouts.push_back(theme.about);
    }
    EXPECT_EQ(names, (Places{"caves", "crypt", "keep"}));
    EXPECT_EQ(abouts, (Places{"wet caves", "a crypt of the old dead", ""}));

    platform::set_theme("crypt");
    EXPECT_EQ(platform::table_search_places(),
              (Places{"the working directory", crypt.string(), shipped.string()}));
    EXPECT_EQ(platform::find_table("own.tbl"), "own.tbl");
    EXPECT_EQ(platform::find_table("themed.tbl"), (crypt / "themed.tbl").string());
    EXPECT_EQ(platform::find_table("shipped.tbl"), (shipped / "shipped.tbl").string());

    // An empty name takes the theme off again, so themed.tbl falls back to the shipped copy.
    platform::set_theme("");
    EXPECT_EQ(platform::find_table("themed.tbl"), (shipped / "themed.tbl").string());
}

// The shipped themes each say what they are.
TEST(table_path, EveryShippedThemeSaysWhatItIs) {
    platform::set_table_dirs({VORLANTIC_SHIPPED_TABLES});
    std::vector<platform::Theme> themes = platform::themes();
    // Without a least count the loop would check nothing and pass if no theme were found.
    EXPECT_GE(themes.size(), 4u);
    for (const platform::Theme& theme : themes) {
        SCOPED_TRACE(theme.name);
        EXPECT_FALSE(theme.about.empty());
        EXPECT_LE(theme.about.size(), 60u);
    }
    // There is no fixture here to tidy up, so the folders set above are dropped by hand before
    // another test runs.
    platform::reset();
}

} // namespace
