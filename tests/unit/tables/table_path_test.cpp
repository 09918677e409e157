// SPDX-License-Identifier: MIT
// Where a table is looked for: the working directory first, then the program's data folders.
#include "platform/table_path.hpp"
#include "support/sandbox.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Places = std::vector<std::string>;

TEST(table_path, DataFoldersFollowWhereTheProgramLies) {
    const std::string installed = VORLANTIC_TEST_INSTALL_TABLES;
    const std::string bindir = VORLANTIC_TEST_INSTALL_BINDIR;
    const std::string relocated = "/scratch/root" + bindir;
    struct Case {
        const char* what;
        std::string program;
        Places dirs;
    };
    const Case cases[] = {
        {"in its build folder",
         std::string(VORLANTIC_TEST_BUILD_DIR) + "/vorlantic",
         {VORLANTIC_SHIPPED_TABLES}},
        {"where it was installed", bindir + "/vorlantic", {installed}},
        {"in an unpacked copy of the install",
         relocated + "/vorlantic",
         {(fs::path("/scratch/root" + installed)).lexically_normal().string(), installed}},
        {"nowhere known", "", {installed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::program_table_dirs(c.program), c.dirs);
    }
}

class TableLookup : public testing_support::Sandbox {};

TEST_F(TableLookup, TestsReachOnlyTheirOwnScratchTables) {
    EXPECT_EQ(platform::table_search_places(), Places{"the working directory"});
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
    fs::create_directories(dir / "first" / "folder.tbl");
    testing_support::write_file(dir / "second" / "folder.tbl", "@\n");
    platform::set_table_dirs({first, second});

    EXPECT_EQ(platform::table_search_places(), (Places{"the working directory", first, second}));
    struct Case {
        const char* name;
        std::string found;
    };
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

} // namespace
