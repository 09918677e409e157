// SPDX-License-Identifier: MIT
#include "dlev/frame.hpp"
#include "module/table_file.hpp"
#include "module/writers.hpp"
#include "platform/random.hpp"
#include "printer/double_path.hpp"

#include <iterator>

namespace mod {
namespace {

namespace frame = dlev::frame;
using printer::send;

// Picks from magic1.tbl to magic4.tbl by monster level; the last row serves 13 and above.
constexpr MagicCounts MAGIC_COUNTS[] = {
    {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0},
    {3, 2, 0, 0}, {3, 3, 0, 0}, {3, 2, 1, 0}, {3, 2, 1, 0}, {3, 2, 1, 0},
    {3, 2, 1, 1}, {3, 2, 2, 1}, {3, 2, 2, 2},
};

constexpr int TREASURE_KINDS = 12;
// Kinds 1 to 7 are coins, gems and jewelry; 8 to 12 go to the magic tables, 5 of the 12 equally
// likely rolls.
constexpr long long FIRST_MAGIC_KIND = 8;
constexpr long long TRAP_CHANCE = 16; // in 100

// Amounts grow with the monster level; they are worked out wide so that no level, however
// high, wraps them into negative numbers.
std::string treasure_line(long long kind) {
    long long level = program::level;
    switch (kind) {
    case 1:
        return std::to_string(level * 1000) + " copper pieces";
    case 2:
        return std::to_string(platform::roll(level * 1000)) + " silver pieces";
    case 3:
        return std::to_string(platform::roll(level * 750)) + " electrum pieces";
    case 4:
        return std::to_string(platform::roll(level * 250)) + " gold pieces";
    case 5:
        return std::to_string(platform::roll(level * 100)) + " platinum pieces";
    case 6: {
        // Two statements keep the order of the rolls fixed, number before worth; within one
        // expression the compiler could choose either. A worth roll of 1 gives 0 gold pieces, one
        // of 50 gives 490.
        std::string count = std::to_string(platform::roll(4));
        std::string worth = std::to_string(10 * (platform::roll(50) - 1));
        return count + " gems worth " + worth + " gold pieces";
    }
    // Kind 7 from monster_tr lands here. At level 5 the number is 5 to 8, and the worth runs from
    // 0 to 9900 in steps of 100.
    default: {
        std::string count = std::to_string(level + platform::roll(4) - 1);
        std::string worth = std::to_string(100 * (platform::roll(100) - 1));
        return count + " pieces of jewelry worth " + worth + " gold pieces";
    }
    }
}

void write_treasure_item(long long kind) {
    std::string line = treasure_line(kind);
    send({{line, 1}}, {line, "\n"});
}

} // namespace

// The level is clamped to the rows before it becomes an index: 0 reads row 1, 11 gives 3, 2, 1 and
// 1 picks, and 40 reads row 13.
MagicCounts magic_counts(program::dos_int monster_level) {
    constexpr auto rows = static_cast<program::dos_int>(std::size(MAGIC_COUNTS));
    program::dos_int row = monster_level < 1 ? 1 : monster_level > rows ? rows : monster_level;
    return MAGIC_COUNTS[row - 1];
}

void table_c(const std::string& f, program::dos_int t) {
    if (t <= 0) return;
    // Counting opens the table, so it also ends the run where the table cannot be opened.
    long long count = count_lines(f);
    // Must outlive each view taken in the loop: a line may lie here or in the held table, so it is
    // sent before the next pick can replace it.
    std::string kept;
    for (program::dos_int n = 0; n < t; ++n) {
        std::string_view line = pick_line(f, count, kept);
        // The line brings its own line feed from the table, so none is added here.
        send({{"   "}, {line}}, {"     ", line});
    }
}

void table(program::dos_int t1, program::dos_int t2, program::dos_int t3, program::dos_int t4) {
    if (t1 > 0) table_c("magic1.tbl", t1);
    if (t2 > 0) table_c("magic2.tbl", t2);
    if (t3 > 0) table_c("magic3.tbl", t3);
    if (t4 > 0) table_c("magic4.tbl", t4);
}

void magic() {
    MagicCounts counts = magic_counts(program::level);
    table(counts.tb1, counts.tb2, counts.tb3, counts.tb4);
}

void container() {
    send({{frame::CONTAINER}}, {frame::CONTAINER});
    pick_block("containr.tbl");
    if (platform::roll(100) <= TRAP_CHANCE) {
        // The paper's spelling and the module file's differ, as they always have.
        send({{frame::CONTAINER_TRAP_PAPER, 1}, {"          ", 1}},
             {frame::CONTAINER_TRAP_DISK, "\n", "             "});
        pick_block("contrap.tbl");
    }
    send({{" ", 1}}, {"\n"});
}

// Needs a level of at least 1, which interior sets before any room. The monsters' table level and
// the number of items are separate rolls of 1 to level, while amounts and magic counts use the
// full level.
void monster_tr() {
    mlevel(static_cast<program::dos_int>(platform::roll(program::level)));
    send({{frame::TREASURE, 1}, {frame::TREASURE_LIST, 1}},
         {frame::TREASURE, "\n", frame::TREASURE_LIST, "\n"});
    long long items = platform::roll(program::level);
    for (long long n = 1; n <= items; ++n) {
        long long kind = platform::roll(TREASURE_KINDS);
        if (kind < FIRST_MAGIC_KIND)
            write_treasure_item(kind);
        else
            magic();
        // Runs once per item on both branches, so all the lines one magic call writes share a
        // single container.
        container();
    }
}

} // namespace mod
