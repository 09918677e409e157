// SPDX-License-Identifier: MIT
// The Debian packages that packaging/build-deb made with dpkg-buildpackage, installed side by
// side into a scratch root with dpkg --root: Debian's games layout split over vorlantic,
// vorlantic-sheet and vorlantic-data, what each says of itself, what lintian says of them, the
// debug symbols apart, the programs run from that root, and a removal that leaves nothing. Then
// a staged install of this build under a prefix of its own, which finds its tables the same way.
#include "harness.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::Options;
using e2e::Terminal;

const std::string ENTER(e2e::ENTER);
const std::string VERSION = VORLANTIC_VERSION;
// The package's own data folder: a package is built for /usr, whatever this build's prefix.
const fs::path PACKAGE_DATA = "/usr/share/games/vorlantic";

// Info and pedantic tags of lintian that stay, each with its reason; any other tag fails.
const std::set<std::string> ACCEPTED_TAGS = {
    // Pieces of the tabletop map's key names "bounds" and "environment", which the compiler
    // stores as immediate operands in the code: no text of the program holds these words.
    "I: vorlantic-sheet: spelling-error-in-binary boun bound [usr/games/vorlantic-sheet]",
    "I: vorlantic-sheet: spelling-error-in-binary ment meant [usr/games/vorlantic-sheet]",
};

// The name lines of a monster table (every fourth entry line from the first).
std::set<std::string> monster_names(const fs::path& table) {
    std::istringstream in(e2e::file_bytes(table));
    std::set<std::string> names;
    std::string line;
    for (int at = 0; std::getline(in, line) && line.rfind('@', 0) != 0; ++at)
        if (at % 4 == 0) names.insert(line);
    return names;
}

// Every file under dir, by its path relative to dir.
std::set<std::string> files_under(const fs::path& dir) {
    std::set<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator at(dir, error), end; !error && at != end;
         at.increment(error))
        if (at->is_regular_file()) files.insert(at->path().lexically_relative(dir).string());
    return files;
}

// The files of the source's tables/ that an install carries: the tables and the themes' lines.
std::set<std::string> shipped_table_files() {
    std::set<std::string> shipped;
    for (const std::string& name : files_under(e2e::source_dir() / "tables")) {
        const fs::path path(name);
        if (path.extension() == ".tbl" || path.filename() == "about.txt") shipped.insert(name);
    }
    return shipped;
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

// Character level 7 gives monster level 2: the roaming monsters of a one-level disk run in an
// empty folder must come from level1.tbl or level2.tbl of that data folder.
void expect_level_from_tables(const fs::path& program, const fs::path& data) {
    e2e::Scratch dir;
    Options options(dir.path());
    options.program = program;
    Terminal t(options);
    ASSERT_TRUE(build_one_level(t, "7")) << t.dump();
    EXPECT_EQ(t.exit_code(), 1);
    EXPECT_FALSE(t.shows("cannot be opened")) << t.dump();

    EXPECT_EQ(dir.names(), std::vector<std::string>{"DLEV1.MOD"});
    const std::string module = dir.read("DLEV1.MOD");
    const std::string heading = "ROAMING MONSTER TABLE:\r\n";
    const std::size_t start = module.find(heading);
    ASSERT_NE(start, std::string::npos);
    std::set<std::string> known = monster_names(data / "level1.tbl");
    known.merge(monster_names(data / "level2.tbl"));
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

// --help lists the themes the program finds beside itself.
void expect_themes_listed(const fs::path& program) {
    e2e::Scratch dir;
    Options options(dir.path());
    options.program = program;
    options.args = {"--help"};
    e2e::Captured help = e2e::run_without_terminal(options);
    EXPECT_EQ(help.exit_code, 0) << help.err;
    for (const char* theme : {"bandit-hold", "city-sewers", "crypt", "cult-temple", "dwarf-mine",
                              "fey-hollow", "flooded-caves", "wizard-tower"}) {
        SCOPED_TRACE(theme);
        EXPECT_NE(help.out.find("  " + std::string(theme) + " "), std::string::npos) << help.out;
    }
}

// A command's output, or "" with a failure when it did not succeed; log keeps it.
std::string output_of(const std::string& command, const fs::path& log) {
    const bool ok = e2e::run_logged(command, log);
    EXPECT_TRUE(ok) << command << "\n" << e2e::file_bytes(log);
    return ok ? e2e::file_bytes(log) : std::string();
}

// A root of its own for dpkg: its database, and the packages installed there.
struct Root {
    fs::path path;
    std::string dpkg(const std::string& what, const fs::path& log) const {
        return output_of(
            "dpkg --root='" + path.string() + "' --force-depends --force-not-root " + what, log);
    }
};

Root make_root(const fs::path& path) {
    for (const char* folder : {"var/lib/dpkg/updates", "var/lib/dpkg/info"})
        fs::create_directories(path / folder);
    std::ofstream(path / "var/lib/dpkg/status").flush();
    return Root{path};
}

// Every file and link under dir but dpkg's own database, by its path relative to dir.
std::set<std::string> installed_under(const fs::path& dir) {
    std::set<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator at(dir, error), end; !error && at != end;
         at.increment(error)) {
        const std::string name = at->path().lexically_relative(dir).string();
        if (name.rfind("var/lib/dpkg", 0) == 0) continue;
        if (!at->is_directory()) files.insert(name);
    }
    return files;
}

const char* const PACKAGES[] = {"vorlantic", "vorlantic-sheet", "vorlantic-data"};

// The packages that e2e.package.build made (ctest runs it first), installed once for all tests
// of the suite.
class Package : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new e2e::Scratch;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(VORLANTIC_PACKAGE_DIR, error)) {
            const std::string name = entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            if (extension == ".changes") changes_ = entry.path();
            if (extension != ".deb") continue;
            const std::string package = name.substr(0, name.find('_'));
            if (name.find("_" + VERSION + "_") != std::string::npos) debs_[package] = entry.path();
        }
        for (const char* package : {"vorlantic", "vorlantic-sheet", "vorlantic-data",
                                    "vorlantic-dbgsym", "vorlantic-sheet-dbgsym"}) {
            if (!debs_.count(package)) {
                problem_ = std::string("no ") + package + " " + VERSION + " package in " +
                           VORLANTIC_PACKAGE_DIR + ": run through ctest, whose " +
                           "e2e.package.build makes them";
                return;
            }
        }
        root_ = make_root(*scratch_ / "root");
        dbgroot_ = *scratch_ / "dbgsym";
        std::string install = "-i";
        for (const char* package : PACKAGES)
            install += " '" + debs_[package].string() + "'";
        const fs::path log = *scratch_ / "install.log";
        const bool installed = e2e::run_logged("dpkg --root='" + root_.path.string() +
                                                   "' --force-depends --force-not-root " + install,
                                               log) &&
                               e2e::run_logged("dpkg -x '" + debs_["vorlantic-dbgsym"].string() +
                                                   "' '" + dbgroot_.string() + "' && dpkg -x '" +
                                                   debs_["vorlantic-sheet-dbgsym"].string() +
                                                   "' '" + dbgroot_.string() + "'",
                                               *scratch_ / "dbgsym.log");
        if (!installed) problem_ = "the packages did not install:\n" + e2e::file_bytes(log);
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        if (!problem_.empty()) FAIL() << problem_;
    }

    static fs::path root() { return root_.path; }
    static fs::path program() { return root() / "usr/games/vorlantic"; }
    static fs::path data() { return root() / "usr/share/games/vorlantic"; }
    static std::string output_of(const std::string& command) {
        return ::output_of(command, *scratch_ / "command.log");
    }
    static std::string field(const std::string& package, const char* name) {
        return output_of("dpkg-deb -f '" + debs_[package].string() + "' " + name);
    }
    // The files of an installed package, relative to the root.
    static std::set<std::string> files_of(const std::string& package) {
        std::istringstream listed(root_.dpkg("-L " + package, *scratch_ / "list.log"));
        std::set<std::string> files;
        for (std::string line; std::getline(listed, line);) {
            const fs::path path = root() / line.substr(1);
            if (!line.empty() && line != "/." && !fs::is_directory(path))
                files.insert(line.substr(1));
        }
        return files;
    }

    static inline e2e::Scratch* scratch_ = nullptr;
    static inline std::string problem_;
    static inline std::map<std::string, fs::path> debs_;
    static inline fs::path changes_;
    static inline Root root_;
    static inline fs::path dbgroot_;
};

// Each package holds its part of the layout: the builder with its page, launcher and icon; the
// sheet program with its page; the tables and themes, byte for byte, in the data package.
TEST_F(Package, FollowTheGamesLayoutEachWithItsOwnPart) {
    struct Part {
        const char* package;
        std::vector<std::string> holds;
        std::vector<std::string> never;
    };
    const Part parts[] = {
        {"vorlantic",
         {"usr/games/vorlantic", "usr/share/man/man6/vorlantic.6.gz",
          "usr/share/applications/vorlantic.desktop",
          "usr/share/metainfo/example.vorlantic.vorlantic.metainfo.xml",
          "usr/share/icons/hicolor/scalable/apps/vorlantic.svg",
          "usr/share/doc/vorlantic/copyright", "usr/share/doc/vorlantic/changelog.gz",
          "usr/share/doc/vorlantic/README.md.gz", "usr/share/doc/vorlantic/NOTICE",
          "usr/share/bash-completion/completions/vorlantic"},
         {"usr/games/vorlantic-sheet", "usr/share/games/vorlantic/level1.tbl"}},
        {"vorlantic-sheet",
         {"usr/games/vorlantic-sheet", "usr/share/man/man6/vorlantic-sheet.6.gz",
          "usr/share/doc/vorlantic-sheet/copyright", "usr/share/doc/vorlantic-sheet/changelog.gz",
          "usr/share/bash-completion/completions/vorlantic-sheet"},
         {"usr/games/vorlantic", "usr/share/games/vorlantic/level1.tbl"}},
        {"vorlantic-data",
         {"usr/share/games/vorlantic/level1.tbl",
          "usr/share/games/vorlantic/themes/crypt/about.txt",
          "usr/share/lintian/overrides/vorlantic-data", "usr/share/doc/vorlantic-data/copyright"},
         {"usr/games/vorlantic", "usr/games/vorlantic-sheet"}},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.package);
        const std::set<std::string> files = files_of(part.package);
        for (const std::string& name : part.holds) {
            EXPECT_TRUE(files.count(name)) << name;
            EXPECT_TRUE(fs::exists(root() / name)) << name;
        }
        for (const std::string& name : part.never)
            EXPECT_FALSE(files.count(name)) << name;
    }
    for (const char* name : {"usr/games/vorlantic", "usr/games/vorlantic-sheet"})
        EXPECT_NE(fs::status(root() / name).permissions() & fs::perms::others_exec, fs::perms::none)
            << name;
    // Nothing outside the layout: no bin/ folder, no data folder of another layout, no
    // uncompressed page, no licence beside the copyright file.
    for (const char* name : {"usr/bin", "usr/local", "usr/share/vorlantic",
                             "usr/share/man/man6/vorlantic.6", "usr/share/doc/vorlantic/LICENSE"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::exists(root() / name));
    }
    // The data folder holds the shipped tables and themes and nothing else, byte for byte.
    const std::set<std::string> shipped = shipped_table_files();
    EXPECT_GE(shipped.size(), 20u + 4u);
    EXPECT_EQ(files_under(data()), shipped);
    for (const std::string& name : shipped) {
        SCOPED_TRACE(name);
        EXPECT_EQ(e2e::file_bytes(data() / name),
                  e2e::file_bytes(e2e::source_dir() / "tables" / name));
    }
}

// What each says of itself and needs: the builder no graphics library, the sheet program no
// terminal library, the tables no architecture; the fonts compiled into the builder named.
TEST_F(Package, SayWhatTheyAreAndWhatEachNeeds) {
    struct Case {
        const char* package;
        const char* field;
        std::vector<std::string> holds;
        std::vector<std::string> never;
    };
    const Case cases[] = {
        {"vorlantic", "Version", {VERSION}, {}},
        {"vorlantic", "Section", {"games"}, {}},
        {"vorlantic", "Maintainer", {"Vorlantic Quennick developers <dev@vorlantic.example>"}, {}},
        {"vorlantic",
         "Depends",
         {"libc6", "libncursesw6", "libstdc++6", "vorlantic-data (= " + VERSION + ")"},
         {"libcairo2", "libpango", "libpaper1", "libglib2.0-0"}},
        // Printing loads the CUPS client library when a level or a sheet is printed.
        // The sheet program and its Cairo and Pango only where asked for.
        {"vorlantic", "Recommends", {"libcups2"}, {"vorlantic-sheet"}},
        {"vorlantic", "Suggests", {"cups", "vorlantic-sheet"}, {}},
        {"vorlantic", "Built-Using", {"hershey-fonts (= "}, {}},
        {"vorlantic-sheet",
         "Depends",
         {"libcairo2", "libpangocairo-1.0-0", "libpaper1", "libpng16-16", "libglib2.0-0",
          "fonts-dejavu-core"},
         {"libncurses", "libtinfo"}},
        {"vorlantic-sheet", "Recommends", {"libcups2", "vorlantic-data"}, {}},
        {"vorlantic-data", "Architecture", {"all"}, {}},
        {"vorlantic-data", "Depends", {}, {"lib"}},
        {"vorlantic-dbgsym", "Depends", {"vorlantic (= " + VERSION + ")"}, {}},
        {"vorlantic-sheet-dbgsym", "Depends", {"vorlantic-sheet (= " + VERSION + ")"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + c.field);
        const std::string value = field(c.package, c.field);
        for (const std::string& part : c.holds)
            EXPECT_NE(value.find(part), std::string::npos) << value;
        for (const std::string& part : c.never)
            EXPECT_EQ(value.find(part), std::string::npos) << value;
    }
}

// The manual pages and the changelogs name this version; the copyright file covers the program,
// the tables and the fonts compiled in, with the acknowledgements the fonts' terms ask for.
TEST_F(Package, DocumentsNameThisVersionAndTheTermsOfWhatTheyHold) {
    const std::regex title("\\.TH [A-Z-]+ 6 [0-9]{4}-[0-9]{2}-[0-9]{2} \"vorlantic ([^\"]*)\" "
                           "\"Games Manual\"");
    for (const char* page : {"vorlantic.6.gz", "vorlantic-sheet.6.gz"}) {
        SCOPED_TRACE(page);
        std::istringstream text(
            output_of("zcat '" + (root() / "usr/share/man/man6" / page).string() + "'"));
        std::string line;
        while (std::getline(text, line) && line.rfind(".TH ", 0) != 0) {
        }
        std::smatch version;
        ASSERT_TRUE(std::regex_match(line, version, title)) << line;
        EXPECT_EQ(version[1], VERSION);
    }
    for (const char* package : PACKAGES) {
        SCOPED_TRACE(package);
        const fs::path doc = root() / "usr/share/doc" / package;
        const std::string changelog = output_of("zcat '" + (doc / "changelog.gz").string() + "'");
        EXPECT_EQ(changelog.rfind("vorlantic (" + VERSION + ") ", 0), 0u)
            << changelog.substr(0, 200);
        EXPECT_NE(changelog.find("vorlantic (0.1.0) "), std::string::npos);
        const std::string copyright = e2e::file_bytes(doc / "copyright");
        for (const char* part :
             {"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n",
              "\nFiles: *\n", "\nFiles: tables/*\n", "\nLicense: Expat\n",
              "\nLicense: hershey-license\n", "The Hershey Fonts were originally created by Dr.",
              "was originally created by", "James Hurt"}) {
            SCOPED_TRACE(part);
            EXPECT_NE(copyright.find(part), std::string::npos);
        }
    }
}

TEST_F(Package, ProgramsAreStrippedAndTheirSymbolsAreInTheDbgsymPackages) {
    for (const char* name : {"vorlantic", "vorlantic-sheet"}) {
        SCOPED_TRACE(name);
        const fs::path program = root() / "usr/games" / name;
        const std::string sections = output_of("readelf -SW '" + program.string() + "'");
        EXPECT_EQ(sections.find(".debug_info"), std::string::npos);
        EXPECT_EQ(sections.find(".symtab"), std::string::npos);
        std::smatch id;
        const std::string notes = output_of("readelf -n '" + program.string() + "'");
        ASSERT_TRUE(std::regex_search(notes, id, std::regex("Build ID: ([0-9a-f]{40})")));
        const std::string build_id = id[1];
        const fs::path symbols = dbgroot_ / "usr/lib/debug/.build-id" / build_id.substr(0, 2) /
                                 (build_id.substr(2) + ".debug");
        ASSERT_TRUE(fs::is_regular_file(symbols)) << symbols;
        EXPECT_NE(output_of("readelf -SW '" + symbols.string() + "'").find(".debug_info"),
                  std::string::npos);
    }
}

// A package built from a build folder set up for /usr/local would look there; a build folder
// of this machine would show its path.
TEST_F(Package, ProgramsHoldNoPathOfTheBuildMachine) {
    for (const char* name : {"vorlantic", "vorlantic-sheet"}) {
        SCOPED_TRACE(name);
        const std::string bytes = e2e::file_bytes(root() / "usr/games" / name);
        ASSERT_FALSE(bytes.empty());
        for (const std::string& path : {std::string("/usr/local"), e2e::source_dir().string()}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(bytes.find(path), std::string::npos);
        }
    }
}

// lintian on the upload as make deb runs it: no error and no warning, and no other tag than
// those accepted above.
TEST_F(Package, LintianReportsNoTagBeyondTheAcceptedOnes) {
    ASSERT_FALSE(changes_.empty());
    const std::string report =
        output_of("lintian --pedantic -E -I --fail-on none '" + changes_.string() + "'");
    const std::regex tag_line("^([EWIPXO]): \\S+: \\S+.*$");
    std::istringstream lines(report);
    std::string line;
    std::string unexpected;
    while (std::getline(lines, line))
        if (std::regex_match(line, tag_line) && !ACCEPTED_TAGS.count(line))
            unexpected += line + "\n";
    EXPECT_EQ(unexpected, "") << "lintian said:\n" << report;
}

TEST_F(Package, RunFromTheirRootWithTheirOwnTablesAndThemes) {
    expect_level_from_tables(program(), data());
    expect_themes_listed(program());
}

// Without a table beside it, the installed program says which table and where it looked: beside
// itself, then in the package's own data folder, never a folder of the build machine.
TEST_F(Package, MissingTableNamesTheFolderBesideTheProgramAndThePackagesOwn) {
    if (fs::exists(PACKAGE_DATA / "level1.tbl"))
        GTEST_SKIP() << "the package is installed on this machine: its " << PACKAGE_DATA
                     << " would be found";
    fs::remove(data() / "level1.tbl");
    e2e::Scratch dir;
    Options options(dir.path());
    options.program = program();
    Terminal t(options);
    EXPECT_TRUE(build_one_level(t, "1")) << t.dump();
    EXPECT_EQ(t.exit_code(), 1);
    const std::string screen = t.flat_text(); // a message wrapped at the edge reads whole
    EXPECT_NE(screen.find("File cannot be opened: level1.tbl"), std::string::npos) << t.dump();
    EXPECT_NE(screen.find("Looked in: the working directory, " + data().string() + ", " +
                          PACKAGE_DATA.string()),
              std::string::npos)
        << t.dump();
}

// Installed side by side into a root of their own, the three packages come out again with
// nothing left behind.
TEST_F(Package, InstallSideBySideAndRemoveWithoutLeftovers) {
    e2e::Scratch scratch;
    const Root other = make_root(scratch / "root");
    std::string install = "-i";
    for (const char* package : PACKAGES)
        install += " '" + debs_[package].string() + "'";
    other.dpkg(install, scratch / "install.log");
    const std::set<std::string> installed = installed_under(other.path);
    EXPECT_TRUE(installed.count("usr/games/vorlantic"));
    EXPECT_TRUE(installed.count("usr/games/vorlantic-sheet"));
    EXPECT_TRUE(installed.count("usr/share/games/vorlantic/level1.tbl"));
    const std::string status = other.dpkg("-l", scratch / "status.log");
    for (const char* package : PACKAGES)
        EXPECT_TRUE(std::regex_search(status, std::regex(std::string("\\nii +") + package + " ")))
            << status;
    other.dpkg("--purge vorlantic vorlantic-sheet vorlantic-data", scratch / "purge.log");
    EXPECT_EQ(installed_under(other.path), std::set<std::string>{});
}

// make install PREFIX=...: this build installed under a prefix of its own, stripped, lays out
// its files as the package does and finds its tables and themes from its own folder.
TEST(StagedInstall, FollowsTheGamesLayoutAndFindsItsTablesUnderAnyPrefix) {
    e2e::Scratch scratch;
    const fs::path prefix = scratch / "opt/quest";
    const fs::path log = scratch / "install.log";
    ASSERT_TRUE(e2e::run_logged("'" CMAKE_COMMAND "' --install '" VORLANTIC_BUILD_DIR
                                "' --strip --prefix '" +
                                    prefix.string() + "'",
                                log))
        << e2e::file_bytes(log);
    for (const char* name : {"games/vorlantic", "games/vorlantic-sheet",
                             "share/man/man6/vorlantic.6", "share/man/man6/vorlantic-sheet.6",
                             "share/doc/vorlantic/README.md", "share/doc/vorlantic/LICENSE",
                             "share/doc/vorlantic/NOTICE", "share/applications/vorlantic.desktop",
                             "share/metainfo/example.vorlantic.vorlantic.metainfo.xml",
                             "share/icons/hicolor/scalable/apps/vorlantic.svg",
                             "share/bash-completion/completions/vorlantic",
                             "share/bash-completion/completions/vorlantic-sheet"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(prefix / name));
    }
    for (const char* name : {"games/vorlantic", "games/vorlantic-sheet"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(e2e::run_logged("readelf -SW '" + (prefix / name).string() + "'", log));
        EXPECT_EQ(e2e::file_bytes(log).find(".symtab"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(prefix / "bin"));
    const fs::path data = prefix / "share/games/vorlantic";
    EXPECT_EQ(files_under(data), shipped_table_files());
    EXPECT_NE(e2e::file_bytes(prefix / "share/man/man6/vorlantic.6")
                  .find("\"vorlantic " + VERSION + "\""),
              std::string::npos);

    expect_level_from_tables(prefix / "games/vorlantic", data);
    expect_themes_listed(prefix / "games/vorlantic");
}

} // namespace
