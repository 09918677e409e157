// SPDX-License-Identifier: MIT
#include "dlev/frame.hpp"
#include "module/table_file.hpp"
#include "module/writers.hpp"
#include "platform/random.hpp"
#include "printer/double_path.hpp"

namespace mod {
namespace {

namespace frame = dlev::frame;
using printer::send;

constexpr long long MOST_CONTENTS = 10;

} // namespace

void roomname() {
    long long count = count_lines("rmname.tbl");
    std::string kept;
    std::string_view line = pick_line("rmname.tbl", count, kept);
    send({{line, 1}}, {line, "\n"});
}

void desc() {
    pick_block("descrpt.tbl");
}

void trap() {
    send({{frame::TRAP, 1}}, {frame::TRAP, "\n"});
    pick_block("trap.tbl");
}

void contents() {
    send({{frame::CONTENTS}, {" ", 1}}, {frame::CONTENTS, "\n"});
    // Counting opens the table, so it also ends the run where the table cannot be opened;
    // it draws no roll, so the number of items is still the first roll.
    long long count = count_lines("contents.tbl");
    long long items = platform::roll(MOST_CONTENTS);
    std::string kept;
    for (long long n = 1; n <= items; ++n) {
        std::string_view line = pick_line("contents.tbl", count, kept);
        send({{"        "}, {line}}, {"        ", line});
    }
}

} // namespace mod
