// SPDX-License-Identifier: MIT
#include "dlev/frame.hpp"
#include "module/table_file.hpp"
#include "module/writers.hpp"
#include "platform/random.hpp"
#include "printer/double_path.hpp"

namespace mod {
namespace {

constexpr program::dos_int MONSTER_TABLES = 10;
constexpr int ROAMING_ENTRIES = 6;
constexpr long long HIT_POINTS_PER_DIE = 8;

namespace frame = dlev::frame;
using printer::send;

void write_count(long long count) {
    std::string number = std::to_string(count);
    send({{frame::MONSTER_COUNT}, {" "}, {number, 1}}, {frame::MONSTER_COUNT, " ", number, "\n"});
}

// The printer's ten blanks before AR come all from the label; in the module file the blank
// after the name line starts the line, and the label adds nine.
void write_monster(const MonsterEntry& entry, long long hp) {
    std::string ar = std::to_string(entry.ar);
    std::string points = std::to_string(hp);
    send({{frame::MONSTER},
          {" "},
          {entry.name},
          {"          "},
          {frame::AR},
          {" "},
          {ar},
          {frame::HIT_POINTS},
          {" "},
          {points, 1}},
         {frame::MONSTER, "  ", entry.name, " ", "         ", frame::AR, " ", ar, " ",
          frame::HIT_POINTS, " ", points, "\n"});
}

void write_roaming_entry(int t, const MonsterEntry& entry) {
    std::string number = std::to_string(t);
    std::string ar = std::to_string(entry.ar);
    std::string hd = std::to_string(entry.hd);
    send({{number},
          {frame::ROAMING_AFTER_NUMBER},
          {entry.name},
          {"     "},
          {frame::AR},
          {ar},
          {"  "},
          {frame::HIT_DICE},
          {hd, 1}},
         {number, frame::ROAMING_AFTER_NUMBER, entry.name, "     ", frame::AR, ar, " ", "  ",
          frame::HIT_DICE, hd, "\n"});
}

} // namespace

std::string monster_table(program::dos_int l) {
    program::dos_int table_level = l < MONSTER_TABLES ? l : MONSTER_TABLES;
    return "level" + std::to_string(table_level) + ".tbl";
}

void monster() {
    mlevel(static_cast<program::dos_int>(platform::roll(program::level)));
}

void mlevel(program::dos_int l) {
    // The pick counts the table first, which also ends the run where it cannot be opened,
    // before anything of the room's monsters is written.
    MonsterEntry entry = pick_monster(monster_table(l));
    long long count = platform::roll(entry.num);
    write_count(count);
    for (long long n = 1; n <= count; ++n) {
        // One roll over the whole range, not a sum of dice.
        long long hp = platform::roll(HIT_POINTS_PER_DIE * entry.hd);
        write_monster(entry, hp);
    }
}

void roaming() {
    std::string name = monster_table(static_cast<program::dos_int>(platform::roll(program::level)));
    send({{frame::ROAMING_TABLE, 1}}, {frame::ROAMING_TABLE, "\n"});
    for (int t = 1; t <= ROAMING_ENTRIES; ++t)
        write_roaming_entry(t, pick_monster(name));
    send({{" ", 3}}, {"\n\n\n"});
}

} // namespace mod
