// SPDX-License-Identifier: MIT
#include "sheet_support.hpp"

#include "dlev/layout.hpp"

#include <fstream>
#include <sstream>

namespace sheet_test {
namespace {

// Builds the text of a level for tests: a grid of chosen tiles is filled in, numbered, and written
// out as art, followed by a module with as many rooms. The usual order is grid_of, then tiles set
// through Grid::at, then number_rooms, then map_text, since numbers are given only to tiles
// already placed. Rows, columns and art rows count from 1, while the strings and the cell vector
// count from 0.
std::string art_row(const Put& put, int row) {
    std::string text(dlev::art(put.tile, row));
    if (put.room != 0 && row == 4) {
        std::string digits = std::to_string(put.room);
        digits.resize(3, ' ');
        text.replace(3, 3, digits);
    }
    if (std::optional<dlev::SecretMark> m = dlev::secret_mark(put.tile); put.secret && m) {
        if (row == m->row1) text[static_cast<std::size_t>(m->pos1 - 1)] = 'S';
        if (row == m->row2) text[static_cast<std::size_t>(m->pos2 - 1)] = 'S';
    }
    return text;
}

} // namespace

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VORLANTIC_FIXTURES) + "/sheet/" + name, std::ios::binary);
    // Binary mode keeps the file's CR LF pairs as they are. A file that cannot be opened gives an
    // empty string.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Grid grid_of(int rows) {
    Grid grid;
    grid.rows = rows;
    // The cells must be sized along with rows, because a Grid starts with only 8 rows of them.
    grid.cells.assign(static_cast<std::size_t>(rows * 18), Put{});
    return grid;
}

int number_rooms(Grid& grid) {
    int next = 1;
    // A whole strip is numbered before the next, so a room tile at row 8, column 9 gets a lower
    // number than one at row 1, column 10.
    for (int first : {1, 10})
        for (int r = 1; r <= grid.rows; ++r)
            for (int c = first; c < first + 9; ++c)
                if (dlev::is_room_tile(grid.at(r, c).tile)) grid.at(r, c).room = next++;
    return next - 1;
}

std::string map_text(const Grid& grid, const std::string& eol) {
    std::string text;
    for (int first : {1, 10}) {
        for (int r = 1; r <= grid.rows; ++r)
            for (int a = 1; a <= 8; ++a) {
                // One text line takes the same art row from nine neighbouring tiles, so a grid of
                // 8 rows gives 64 lines a strip and 129 with the cut line.
                for (int c = first; c < first + 9; ++c)
                    text += art_row(grid.cells[static_cast<std::size_t>((r - 1) * 18 + c - 1)], a);
                text += eol;
            }
        if (first == 1)
            text += "*****************************CUT HERE****************************" + eol;
    }
    return text;
}

std::string module_text(int rooms) {
    std::string text = "========================================================\n\n\n"
                       "                         LEVEL 2\n\n\n"
                       "        For characters of level 9 or higher\n\n\n"
                       "The gamemaster should look over this module and find a suitable\n"
                       "starting position as an entrance.\n\n\n"
                       "ROAMING MONSTER TABLE:\n";
    for (int t = 1; t <= 6; ++t)
        text += std::to_string(t) + ".   Orc\n     AR:6   AD:1\n";
    text += "\n\n\n";
    for (int r = 1; r <= rooms; ++r)
        text += "\nRoom " + std::to_string(r) + "\n----\nStore room\n\nDust.\n" +
                "This room contains the following:\n        a broken chair\n";
    return text;
}

std::string on_disk(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // Expects LF line ends only: a CR already before the "\n" would be doubled.
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

} // namespace sheet_test
