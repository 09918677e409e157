// SPDX-License-Identifier: MIT
#include "support/sandbox.hpp"

#include "map/state.hpp"
#include "platform/clock.hpp"
#include "platform/platform.hpp"
#include "platform/table_path.hpp"
#include "printer/printer.hpp"
#include "program/state.hpp"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testing_support {

std::filesystem::path fixtures() {
    return VORLANTIC_FIXTURES;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A missing file leaves the stream with nothing to copy, so it gives the same empty string as
    // an empty file.
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void Sandbox::SetUp() {
    // Recorded before the assertion below can end SetUp early, because TearDown still runs then
    // and needs a directory to go back to.
    previous_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vorlantic-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern must be writable and afterwards holds
    // the name of the directory created.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
    platform::reset();
    platform::set_console(&screen);
    platform::set_printer_device(&paper);
    // Every reading is the same, so whatever is taken from the clock repeats from run to run.
    platform::set_clock([] { return platform::ClockReading{1000, 0}; });
    // Only the tables a test lays out in its scratch directory are found.
    platform::set_table_dirs({});
    program::reset();
    map::reset();
    printer::reset();
}

void Sandbox::use_fixture_tables() {
    // A file of the same name already in dir is overwritten, so a test that wants its own version
    // of a table writes it after this call.
    for (const auto& entry : std::filesystem::directory_iterator(fixtures() / "tables"))
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

void Sandbox::TearDown() {
    // Step out of the scratch directory before deleting it, or the process would be left in a
    // directory that no longer exists.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    platform::reset();
}

} // namespace testing_support
