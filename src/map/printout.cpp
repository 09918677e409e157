// SPDX-License-Identifier: MIT
#include "map/printout.hpp"

#include "dlev/layout.hpp"
#include "map/marks.hpp"
#include "map/state.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "printer/double_path.hpp"
#include "program/screen.hpp"

#include <cstring>
#include <optional>
#include <string_view>

namespace map {
namespace {

using program::dos_int;

// One strip: for every map row, its eight art rows, each the art of the strip's nine cells side
// by side. The room number is written just before the row that shows it, and the row is taken
// at once: the next room of the same kind writes its own number into the same art.
void print_strip(int first_col, platform::TextAppender* wp) {
    char line[dlev::STRIP_WIDTH] = {};
    const std::string_view text(line, sizeof line);
    for (int r = 1; r <= program::size; ++r) {
        for (dos_int a = 1; a <= ART_ROWS; ++a) {
            char* at = line;
            for (int c = first_col; c < first_col + dlev::STRIP_TILES; ++c) {
                dos_int tile = static_cast<dos_int>(MAP[r][c]);
                // numroom leaves every other tile and row alone: it is not called for them.
                if (a == dlev::NUMBER_ROW && is_room_tile(tile)) numroom(tile, a);
                std::memcpy(at, T[tile][a], ART_WIDTH);
                at += ART_WIDTH;
            }
            printer::send({{text, 1}}, {text, "\n"}, wp);
        }
    }
}

} // namespace

// The status is shown as the room count is, at most once a frame: the printout takes a
// moment, and the next screen (the question, or the module's status) follows it at once.
void print_map() {
    platform::textcolor(platform::MAGENTA);
    platform::gotoxy(program::STATUS_COL, program::STATUS_ROW);
    if (program::pron == 1) platform::cprintf_frame("Printing map...       ");
    if (program::dsk == 1) platform::cprintf_frame("Saving map to file... ");
    // The module file stays open over the whole map.
    std::optional<platform::TextAppender> wp;
    if (program::dsk == 1) wp.emplace(program::flname);
    platform::TextAppender* file = wp ? &*wp : nullptr;
    tileinit();
    print_strip(1, file);
    printer::send({{dlev::CUT_LINE, 1}}, {dlev::CUT_LINE, "\n"}, file);
    tileinit();
    print_strip(1 + dlev::STRIP_TILES, file);
    if (wp) wp->close();
}

} // namespace map
