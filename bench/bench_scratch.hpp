// SPDX-License-Identifier: MIT
// What the benchmarks stand on: a scratch working directory, the in-memory console and printer
// installed, the program's state at its start-up values, and the tables only where a benchmark
// puts them.
#pragma once

#include "map/state.hpp"
#include "map/tiles.hpp"
#include "platform/console_memory.hpp"
#include "platform/platform.hpp"
#include "platform/printer_memory.hpp"
#include "platform/table_path.hpp"
#include "printer/printer.hpp"
#include "program/state.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench_support {

namespace fs = std::filesystem;

class Scratch {
  public:
    Scratch() {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "vorlantic-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        fs::current_path(dir_);
        platform::reset();
        platform::set_console(&screen);
        platform::set_printer_device(&paper);
        platform::set_table_dirs({});
        program::reset();
        map::reset();
        printer::reset();
        map::Cleartile();
        map::tileinit();
    }
    ~Scratch() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        platform::reset();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Copies the small complete set of tables of tests/fixtures/tables in.
    void use_fixture_tables() const {
        const fs::path tables =
            fs::path(__FILE__).parent_path() / ".." / "tests" / "fixtures" / "tables";
        for (const auto& entry : fs::directory_iterator(tables))
            fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }

    platform::MemoryConsole screen;
    platform::MemoryPrinter paper;

  private:
    fs::path previous_;
    fs::path dir_;
};

} // namespace bench_support
