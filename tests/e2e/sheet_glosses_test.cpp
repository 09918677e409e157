// SPDX-License-Identifier: MIT
// Each monster's gloss under its table, in the PDF and the web page, from the tables the
// builder finds: the shipped set, or a theme named with --theme; none for a monster the tables
// do not gloss.
#include "harness.hpp"
#include "sheet_run.hpp"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using sheet_e2e::run;

const std::string SHEET = sheet_e2e::sheet_program();

// The glosses of a set of tables as the test reads them: after the "@" line, "Name: gloss".
std::map<std::string, std::string> glosses_in(const fs::path& folder) {
    std::map<std::string, std::string> glosses;
    for (int level = 1; level <= 10; ++level) {
        std::istringstream in(e2e::file_bytes(folder / ("level" + std::to_string(level) + ".tbl")));
        bool after = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!after) {
                after = line.rfind('@', 0) == 0;
                continue;
            }
            const std::size_t colon = line.find(": ");
            if (colon != std::string::npos)
                glosses.emplace(line.substr(0, colon), line.substr(colon + 2));
        }
    }
    return glosses;
}

// The monsters a module meets, by the names it gives them.
std::set<std::string> monsters_in(const std::string& module) {
    std::set<std::string> names;
    std::istringstream in(module);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("MONSTER:", 0) == 0)
            names.insert(line.substr(line.find_first_not_of(' ', 8)));
    }
    return names;
}

// The web page's text of a gloss: its name, then its words.
std::string page_gloss(const std::string& name, const std::string& gloss) {
    return "<dt>" + name + "</dt><dd>" + gloss + "</dd>";
}

TEST(SheetGlosses, EveryMonsterTheThemeGlossesIsGlossedAndNoOther) {
    e2e::Scratch dir;
    const fs::path tables = e2e::source_dir() / "tables";
    sheet_e2e::Ran built =
        run({e2e::program_path().string(), "--size", "medium", "--disk", "--levels", "1",
             "--character-level", "12", "--seed", "26", "--theme", "crypt"},
            dir.path());
    ASSERT_EQ(built.status, 0) << built.err;
    const std::set<std::string> met = monsters_in(dir.read("DLEV1.MOD"));
    ASSERT_FALSE(met.empty());
    const auto crypt = glosses_in(tables / "themes/crypt");
    const auto shipped = glosses_in(tables);

    sheet_e2e::Ran themed = run({SHEET, "--theme", "crypt", "-f", "html", "DLEV1.MOD"}, dir.path());
    ASSERT_EQ(themed.status, 0) << themed.err;
    const std::string page = dir.read("DLEV1.html");
    int glossed = 0;
    for (const std::string& name : met) {
        SCOPED_TRACE(name);
        auto gloss = crypt.find(name);
        ASSERT_NE(gloss, crypt.end()) << "the crypt's tables gloss every monster of their own";
        EXPECT_NE(page.find(page_gloss(name, gloss->second)), std::string::npos);
        ++glossed;
    }
    EXPECT_GT(glossed, 0);

    // Without the theme the shipped set's glosses stand, and a monster they do not know has none.
    sheet_e2e::Ran plain = run({SHEET, "-f", "html", "-f", "pdf", "DLEV1.MOD"}, dir.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string unthemed = dir.read("DLEV1.html");
    const std::string pdf = sheet_e2e::pdf_text(dir / "DLEV1.pdf");
    int unknown = 0;
    for (const std::string& name : met) {
        SCOPED_TRACE(name);
        auto gloss = shipped.find(name);
        if (gloss == shipped.end()) {
            EXPECT_EQ(unthemed.find("<dt>" + name + "</dt>"), std::string::npos);
            EXPECT_EQ(pdf.find(name + ":"), std::string::npos);
            ++unknown;
        } else {
            EXPECT_NE(unthemed.find(page_gloss(name, gloss->second)), std::string::npos);
            EXPECT_NE(pdf.find(gloss->second), std::string::npos);
        }
    }
    EXPECT_GT(unknown, 0) << "the crypt's monsters are its own";
}

TEST(SheetGlosses, AnUnknownThemeIsAWrongCommandLine) {
    e2e::Scratch dir;
    sheet_e2e::Ran ran = run({SHEET, "--theme", "nope", "DLEV1.MOD"}, dir.path());
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find("vorlantic-sheet: unknown theme 'nope'; the themes are: bandit-hold, "
                           "city-sewers, crypt, "),
              std::string::npos)
        << ran.err;
}

} // namespace
