// SPDX-License-Identifier: MIT
// The tables a run picks from, held in memory as the reading rules give them, so that a pick
// costs a look at the file's status instead of a reading of the whole file. A table is read
// again whenever the lookup finds another file or the file has changed since it was read; one
// too large to hold is read from its file at every pick, as a table always was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mod {

// A table's entry lines as read (carriage returns dropped, up to its end marker, a code 26
// or the end of the file), each with its line feed where it has one.
struct HeldTable {
    std::string text;                      // the entry lines, one after another
    std::vector<std::uint32_t> line_ends;  // where each entry line ends in text
    std::vector<std::uint32_t> separators; // the numbers (from 0) of the lines starting "*"

    std::size_t lines() const { return line_ends.size(); }
    // Entry line n, counted from 0.
    std::string_view line(std::size_t n) const { return run_of_lines(n, n + 1); }
    // Entry lines first to end - 1 (from 0) as they lie one after another, line feeds and all.
    std::string_view run_of_lines(std::size_t first, std::size_t end) const {
        if (first >= end) return {};
        std::uint32_t begin = first == 0 ? 0 : line_ends[first - 1];
        return std::string_view(text).substr(begin, line_ends[end - 1] - begin);
    }
};

// The largest table file held; a larger one is read from its file at every pick.
constexpr long long MOST_HELD = 1 << 20;

// The table of that bare name as its file stands now, read if it is not held yet or has
// changed; nullptr where it cannot be held (missing, unreadable, no regular file, too large),
// and the caller reads the file itself, which ends the program where the table cannot serve.
// A stop asked for ends the program here, as at every opening of a table.
const HeldTable* held_table(const std::string& name);
// Forgets every held table, so the next pick of each reads its file (tests).
void forget_tables();

} // namespace mod
