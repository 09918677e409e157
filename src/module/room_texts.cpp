// SPDX-License-Identifier: MIT
#include "module/output.hpp"
#include "module/table_file.hpp"
#include "module/writers.hpp"
#include "platform/random.hpp"
#include "platform/text_file.hpp"
#include "printer/printer.hpp"

namespace mod {
namespace {

using printer::Print;

constexpr long long MOST_CONTENTS = 10;

} // namespace

void roomname() {
    long long count = count_lines("rmname.tbl");
    std::string line = pick_line("rmname.tbl", count);
    if (program::pron == 1) print_as_read(line, 1);
    if (program::dsk == 1) platform::append_text(program::flname, {line, "\n"});
}

void desc() {
    pick_block("descrpt.tbl");
}

void trap() {
    if (program::pron == 1) Print("There is a trap in this room.", 1);
    if (program::dsk == 1)
        platform::append_text(program::flname, {"There is a trap in this room.\n"});
    pick_block("trap.tbl");
}

void contents() {
    if (program::pron == 1) Print("This room contains the following: ", 1);
    if (program::dsk == 1)
        platform::append_text(program::flname, {"This room contains the following:\n"});
    check_table("contents.tbl");
    long long items = platform::roll(MOST_CONTENTS);
    long long count = count_lines("contents.tbl");
    for (long long n = 1; n <= items; ++n) {
        std::string line = pick_line("contents.tbl", count);
        if (program::pron == 1) {
            Print("        ", 0);
            print_as_read(line, 0);
        }
        if (program::dsk == 1) platform::append_text(program::flname, {"        ", line});
    }
}

} // namespace mod
