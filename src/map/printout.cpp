// SPDX-License-Identifier: MIT
#include "map/printout.hpp"

#include "map/marks.hpp"
#include "map/state.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "printer/printer.hpp"
#include "program/screen.hpp"

#include <optional>
#include <string>

namespace map {
namespace {

using program::dos_int;

// One strip: for every map row, its eight art rows, each the art of the strip's nine cells side
// by side. The room number is written just before the row that shows it.
void print_strip(int first_col, std::optional<platform::TextAppender>& wp) {
    std::string line;
    for (int r = 1; r <= program::size; ++r) {
        for (dos_int a = 1; a <= ART_ROWS; ++a) {
            line.clear();
            for (int c = first_col; c < first_col + STRIP_TILES; ++c) {
                dos_int tile = static_cast<dos_int>(MAP[r][c]);
                numroom(tile, a);
                const char* art = T[tile][a];
                if (program::pron == 1) printer::Print(art, 0);
                if (program::dsk == 1) line.append(art, ART_WIDTH);
            }
            if (program::pron == 1) printer::Print("", 1);
            if (program::dsk == 1) wp->write(line.append("\n"));
        }
    }
}

} // namespace

void print_map() {
    platform::textcolor(platform::MAGENTA);
    platform::gotoxy(program::STATUS_COL, program::STATUS_ROW);
    if (program::pron == 1) platform::cprintf("Printing map...       ");
    if (program::dsk == 1) platform::cprintf("Saving map to file... ");
    // The module file stays open over the whole map.
    std::optional<platform::TextAppender> wp;
    if (program::dsk == 1) wp.emplace(program::flname);
    tileinit();
    print_strip(1, wp);
    if (program::pron == 1) printer::Print(CUT_LINE, 1);
    if (program::dsk == 1) wp->write(std::string(CUT_LINE) + "\n");
    tileinit();
    print_strip(1 + STRIP_TILES, wp);
    if (program::dsk == 1) wp->close();
}

} // namespace map
