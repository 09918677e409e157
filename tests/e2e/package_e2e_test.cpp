// SPDX-License-Identifier: MIT
// The Debian package, unpacked into a scratch root: it holds the program, its tables, its
// manual page and documents, names its run-time dependencies, and the program run from an
// empty folder there finds its tables beside itself.
#include "harness.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::Options;
using e2e::Terminal;

const std::string ENTER(e2e::ENTER);

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs a shell command with its output kept in log; true when it succeeded.
bool run(const std::string& command, const fs::path& log) {
    const std::string line = command + " >'" + log.string() + "' 2>&1";
    return std::system(line.c_str()) == 0;
}

// The name lines of a monster table (every fourth entry line from the first).
std::set<std::string> monster_names(const fs::path& table) {
    std::istringstream in(read_bytes(table));
    std::set<std::string> names;
    std::string line;
    for (int at = 0; std::getline(in, line) && line.rfind('@', 0) != 0; ++at)
        if (at % 4 == 0) names.insert(line);
    return names;
}

// Gets past the title (a key the menu drops ends it) to the menu, chooses disk output, builds
// one level for characters of that level and waits for the end; true when the program ended.
bool build_one_level(Terminal& t, const std::string& character_level) {
    const bool shown = t.wait_until([&] { return t.shows("6=BUILD") || t.shows("any key"); });
    if (!shown) return false;
    if (!t.shows("6=BUILD")) {
        t.send("x");
        if (!t.wait_for_text("6=BUILD")) return false;
    }
    t.send("56");
    if (!t.wait_for_text("How many levels to this dungeon-")) return false;
    t.send("1" + ENTER);
    if (!t.wait_for_text("What level of characters")) return t.wait_exit();
    t.send(character_level + ENTER);
    return t.wait_exit();
}

// The screen's rows run together, so a message wrapped at the edge reads as one line.
std::string rows_joined(Terminal& t) {
    std::string text;
    for (int row = 1; row <= t.rows(); ++row)
        text += t.row_text(row);
    return text;
}

// The package that e2e.package.build made (ctest runs it first), unpacked once for all tests
// of the suite.
class Package : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new e2e::Scratch;
        const fs::path made = VORLANTIC_PACKAGE_DIR;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(made, error))
            if (entry.path().extension() == ".deb") deb_ = entry.path();
        if (deb_.empty()) {
            problem_ = "no package in " + made.string() + ": run through ctest, whose " +
                       "e2e.package.build makes it";
            return;
        }
        root_ = *scratch_ / "root";
        const fs::path log = *scratch_ / "unpack.log";
        if (!run("dpkg -x '" + deb_.string() + "' '" + root_.string() + "'", log))
            problem_ = "dpkg -x failed:\n" + read_bytes(log);
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        if (!problem_.empty()) FAIL() << problem_;
    }

    static fs::path program() { return root_ / "usr/bin/vorlantic"; }
    static fs::path tables() { return root_ / "usr/share/vorlantic/tables"; }

    static inline e2e::Scratch* scratch_ = nullptr;
    static inline std::string problem_;
    static inline fs::path deb_;
    static inline fs::path root_;
};

TEST_F(Package, HoldsTheProgramItsTablesAndItsPages) {
    EXPECT_TRUE(fs::is_regular_file(program()));
    EXPECT_NE(fs::status(program()).permissions() & fs::perms::owner_exec, fs::perms::none);
    for (const char* page : {"usr/share/man/man6/vorlantic.6", "usr/share/doc/vorlantic/README.md",
                             "usr/share/doc/vorlantic/LICENSE"}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(fs::is_regular_file(root_ / page));
    }
    std::vector<std::string> shipped;
    for (const auto& entry : fs::directory_iterator(e2e::source_dir() / "tables"))
        if (entry.path().extension() == ".tbl") shipped.push_back(entry.path().filename());
    EXPECT_EQ(shipped.size(), 20u);
    for (const std::string& name : shipped) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_bytes(tables() / name), read_bytes(e2e::source_dir() / "tables" / name));
    }
}

TEST_F(Package, NamesItsRunTimeDependencies) {
    const fs::path log = *scratch_ / "depends.txt";
    ASSERT_TRUE(run("dpkg-deb -f '" + deb_.string() + "' Depends", log));
    const std::string depends = read_bytes(log);
    for (const char* library : {"libc6", "libncursesw6", "libstdc++6"}) {
        SCOPED_TRACE(library);
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    }
}

// Character level 7 gives monster level 2: the roaming monsters come from level1.tbl or
// level2.tbl, which the program can only have found beside itself.
TEST_F(Package, RunsFromAnEmptyFolderWithItsOwnTables) {
    e2e::Scratch dir;
    Options options(dir.path());
    options.program = program();
    Terminal t(options);
    ASSERT_TRUE(build_one_level(t, "7")) << t.dump();
    EXPECT_EQ(t.exit_code(), 1);
    EXPECT_FALSE(t.shows("cannot be opened")) << t.dump();

    EXPECT_EQ(dir.names(), std::vector<std::string>{"DLEV1.MOD"});
    const std::string module = dir.read("DLEV1.MOD");
    const std::string heading = "ROAMING MONSTER TABLE:\r\n";
    const std::size_t start = module.find(heading);
    ASSERT_NE(start, std::string::npos);
    std::set<std::string> known = monster_names(tables() / "level1.tbl");
    known.merge(monster_names(tables() / "level2.tbl"));
    std::istringstream roaming(module.substr(start + heading.size()));
    std::string line;
    for (int entry = 1; entry <= 6; ++entry) {
        ASSERT_TRUE(std::getline(roaming, line));
        const std::string number = std::to_string(entry) + ".   ";
        ASSERT_EQ(line.rfind(number, 0), 0u) << line;
        std::string name = line.substr(number.size());
        if (!name.empty() && name.back() == '\r') name.pop_back();
        EXPECT_TRUE(known.count(name)) << name;
        ASSERT_TRUE(std::getline(roaming, line)); // the AR and hit dice
    }
}

// Without a table beside it, the unpacked program says which table and where it looked.
TEST_F(Package, MissingTableNamesTheFolderBesideTheProgram) {
    const fs::path installed = VORLANTIC_INSTALLED_TABLES;
    if (fs::exists(installed / "level1.tbl"))
        GTEST_SKIP() << "a copy installed at " << installed << " would be found";
    const fs::path moved = *scratch_ / "level1.tbl.away";
    fs::rename(tables() / "level1.tbl", moved);
    e2e::Scratch dir;
    Options options(dir.path());
    options.program = program();
    {
        Terminal t(options);
        EXPECT_TRUE(build_one_level(t, "1")) << t.dump();
        EXPECT_EQ(t.exit_code(), 1);
        const std::string screen = rows_joined(t);
        EXPECT_NE(screen.find("File cannot be opened: level1.tbl"), std::string::npos) << t.dump();
        EXPECT_NE(screen.find("Looked in: the working directory, " + tables().string() + ", " +
                              installed.string()),
                  std::string::npos)
            << t.dump();
    }
    fs::rename(moved, tables() / "level1.tbl");
}

} // namespace
