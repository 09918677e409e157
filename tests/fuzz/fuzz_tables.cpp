// SPDX-License-Identifier: MIT
// Every kind of table read on arbitrary bytes: the line count, a line pick, a block pick and a
// monster entry pick, each written to both outputs. Bad data may end the program (a table
// without entries), but nothing may crash, hang or read outside the file, and a picked line is
// always one of the table's entry lines.
#include "module/table_file.hpp"
#include "platform/console_memory.hpp"
#include "platform/printer_memory.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"
#include "platform/text_file.hpp"
#include "program/state.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char* const TABLE = "fuzz.tbl";

void set_up_once() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string dir = (std::filesystem::temp_directory_path() / "vorlantic-fuzz-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    std::filesystem::current_path(dir);
    static platform::MemoryConsole screen;
    static platform::MemoryPrinter paper;
    platform::set_console(&screen);
    platform::set_printer_device(&paper);
    platform::set_table_dirs({});
}

template <typename Read> void survive(Read read) {
    try {
        read();
    } catch (const platform::ProgramEnd&) {
        // A table without entries ends the program; that is an answer, not a fault.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    set_up_once();
    std::FILE* file = std::fopen(TABLE, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    program::pron = 1;
    program::dsk = 1;
    program::flname = "DLEV1.MOD";
    platform::create_text_file(program::flname);
    platform::printer_device().begin_job(1);
    platform::seed_random(static_cast<std::uint32_t>(size));

    long long count = mod::count_lines(TABLE);
    if (count < 0) std::abort();
    survive([&] {
        std::string line = mod::pick_line(TABLE, count);
        // The picked line must be one of the entry lines.
        mod::TableFile table(TABLE);
        std::string entry;
        bool found = false;
        while (!found && table.read_entry(entry))
            found = entry == line;
        if (!found) std::abort();
    });
    survive([] { mod::pick_block(TABLE); });
    survive([] {
        mod::MonsterEntry monster = mod::pick_monster(TABLE);
        (void)monster;
    });
    platform::printer_device().finish_job();
    return 0;
}
