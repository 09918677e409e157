// SPDX-License-Identifier: MIT
// The Debian package vorlantic-sheet holds the sheet program and its manual page, names what it
// needs to run, and the unpacked program makes a sheet of a module file.
#include "harness.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder: SetUp finds the built package and unpacks it under root
// there, and the test bodies look at that tree or run the program from it. Nothing is installed,
// so the tests need no root rights and leave the system's packages alone.
class SheetPackage : public ::testing::Test {
  protected:
    void SetUp() override {
        // The underscore ends the package name in a .deb's file name, so a name such as
        // vorlantic-sheet-extra_1_all.deb does not match. With several matches the last one listed
        // is taken, in no set order.
        for (const auto& entry : fs::directory_iterator(VORLANTIC_PACKAGE_DIR))
            if (entry.path().filename().string().rfind("vorlantic-sheet_", 0) == 0 &&
                entry.path().extension() == ".deb")
                deb = entry.path();
        ASSERT_FALSE(deb.empty()) << "no package: run through ctest, whose e2e.package.build "
                                     "makes it";
        ASSERT_TRUE(e2e::run_logged(
            "dpkg -x '" + deb.string() + "' '" + (dir / "root").string() + "'", dir / "unpack.log"))
            << e2e::file_bytes(dir / "unpack.log");
    }
    e2e::Scratch dir;
    fs::path deb;
};

TEST_F(SheetPackage, HoldsTheSheetProgramAndItsPageAndNamesWhatItNeeds) {
    const fs::path root = dir / "root";
    EXPECT_TRUE(fs::is_regular_file(root / "usr/games/vorlantic-sheet"));
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/man/man6/vorlantic-sheet.6.gz"));
    // Given one field name, dpkg-deb prints its value alone.
    ASSERT_TRUE(e2e::run_logged("dpkg-deb -f '" + deb.string() + "' Depends", dir / "depends.txt"));
    const std::string depends = e2e::file_bytes(dir / "depends.txt");
    for (const char* package : {"fonts-dejavu-core", "libcairo2", "libpangocairo-1.0-0",
                                "libpaper1", "libpng16-16", "libglib2.0-0"}) {
        SCOPED_TRACE(package);
        // A search for part of the text lets version bounds and longer names pass: libglib2.0-0t64
        // (>= 2.80) still holds libglib2.0-0.
        EXPECT_NE(depends.find(package), std::string::npos) << depends;
    }
}

TEST_F(SheetPackage, TheUnpackedProgramMakesASheet) {
    fs::copy_file(e2e::source_dir() / "tests/fixtures/sheet/small.mod", dir / "DLEV1.MOD");
    const std::string program = (dir / "root/usr/games/vorlantic-sheet").string();
    // PAPERSIZE overrides the machine's own paper setting, so the A4 check below holds anywhere.
    ASSERT_TRUE(e2e::run_logged("cd '" + dir.path().string() + "' && PAPERSIZE=a4 '" + program +
                                    "' -f pdf -f png DLEV1.MOD",
                                dir / "sheet.log"))
        << e2e::file_bytes(dir / "sheet.log");
    ASSERT_TRUE(
        e2e::run_logged("pdfinfo '" + (dir / "DLEV1.pdf").string() + "'", dir / "info.txt"));
    const std::string info = e2e::file_bytes(dir / "info.txt");
    EXPECT_NE(info.find("Title:           Dungeon level 2"), std::string::npos) << info;
    EXPECT_NE(info.find("A4"), std::string::npos) << info;
    EXPECT_GT(fs::file_size(dir / "DLEV1.png"), 10000u);
}

} // namespace
