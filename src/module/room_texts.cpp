// SPDX-License-Identifier: MIT
#include "module/table_file.hpp"
#include "module/writers.hpp"
#include "platform/random.hpp"
#include "printer/double_path.hpp"

namespace mod {
namespace {

using printer::send;

constexpr long long MOST_CONTENTS = 10;

} // namespace

void roomname() {
    long long count = count_lines("rmname.tbl");
    std::string line = pick_line("rmname.tbl", count);
    send({{line, 1}}, {line, "\n"});
}

void desc() {
    pick_block("descrpt.tbl");
}

void trap() {
    send({{"There is a trap in this room.", 1}}, {"There is a trap in this room.\n"});
    pick_block("trap.tbl");
}

void contents() {
    send({{"This room contains the following: ", 1}}, {"This room contains the following:\n"});
    // Counting opens the table, so it also ends the run where the table cannot be opened;
    // it draws no roll, so the number of items is still the first roll.
    long long count = count_lines("contents.tbl");
    long long items = platform::roll(MOST_CONTENTS);
    for (long long n = 1; n <= items; ++n) {
        std::string line = pick_line("contents.tbl", count);
        send({{"        "}, {line}}, {"        ", line});
    }
}

} // namespace mod
