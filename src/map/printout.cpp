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
// by side, put together a cell at a time. A room's number is written into its kind's art just
// before the cell is taken: the next room of the same kind writes its own number into the same
// art. A map row's art rows go out together, each with its line end.
void print_strip(int first_col, platform::TextAppender* wp) {
    static_assert(ART_ROWS == 8, "a map row is sent as eight art rows");
    constexpr std::size_t LINE = dlev::STRIP_WIDTH + 1;
    char lines[ART_ROWS * LINE] = {};
    for (std::size_t a = 1; a <= ART_ROWS; ++a)
        lines[a * LINE - 1] = '\n';
    auto line = [&](int a) {
        return std::string_view(lines + static_cast<std::size_t>(a - 1) * LINE, dlev::STRIP_WIDTH);
    };
    for (int r = 1; r <= program::size; ++r) {
        char* at = lines;
        for (int c = first_col; c < first_col + dlev::STRIP_TILES; ++c) {
            dos_int tile = static_cast<dos_int>(MAP[r][c]);
            // numroom leaves every other tile alone: it is not called for them.
            if (is_room_tile(tile)) numroom(tile, dlev::NUMBER_ROW);
            for (std::size_t a = 1; a <= ART_ROWS; ++a)
                std::memcpy(at + (a - 1) * LINE, T[tile][a], ART_WIDTH);
            at += ART_WIDTH;
        }
        printer::send({{line(1), 1},
                       {line(2), 1},
                       {line(3), 1},
                       {line(4), 1},
                       {line(5), 1},
                       {line(6), 1},
                       {line(7), 1},
                       {line(8), 1}},
                      {std::string_view(lines, sizeof lines)}, wp);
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
