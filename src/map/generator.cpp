// SPDX-License-Identifier: MIT
#include "map/generator.hpp"

#include "dlev/shapes.hpp"
#include "map/compat.hpp"
#include "map/marks.hpp"
#include "platform/console.hpp"
#include "platform/random.hpp"
#include "program/screen.hpp"

#include <algorithm>
#include <bit>

namespace map {

using program::dos_int;

constexpr std::array<dos_int, 18> DATAfirstcol = {1,  3,  5,  6,  7,  9,  16, 19, 20,
                                                  23, 26, 28, 29, 31, 34, 35, 37, 38};
constexpr std::array<dos_int, 16> DATAlastrow = {1,  2,  5,  6,  8,  10, 14, 15,
                                                 20, 21, 22, 23, 25, 32, 36, 38};
constexpr std::array<dos_int, 19> DATAlastcol = {2,  4,  5,  6,  7,  9,  16, 18, 21, 22,
                                                 27, 28, 29, 30, 34, 35, 36, 37, 38};

namespace {

template <std::size_t N> constexpr TileSet set_of(const std::array<dos_int, N>& bar) {
    TileSet set = 0;
    for (dos_int tile : bar)
        set |= tile_bit(tile);
    return set;
}

constexpr TileSet ALL_TILES = ((TileSet{1} << (TILE_COUNT + 1)) - 1) & ~TileSet{1};
constexpr TileSet FIRSTCOL_BAR = set_of(DATAfirstcol);
constexpr TileSet LASTROW_BAR = set_of(DATAlastrow);
constexpr TileSet LASTCOL_BAR = set_of(DATAlastcol);

// The room count the status line shows; -1 after the screen is cleared.
int shown_room = -1;
// The count of the last draw, where its line was not written again within a frame.
int unshown_room = -1;
// The count the status line was last considered for: the clock is read once a count.
int considered_room = -1;

void write_room_count(int count) {
    shown_room = count;
    unshown_room = -1;
    platform::gotoxy(program::STATUS_COL, program::STATUS_ROW);
    platform::textcolor(platform::YELLOW);
    platform::cprintf_frame("Working On Room %d", count);
}

// The status line is written for every draw, but the same line again changes nothing on the
// screen, so it is formatted only when its number changes: formatting it for every draw took
// a third of a run's time. A map is built in a millisecond or two, so the count is shown at
// most once a frame; the printout's status then takes its place. Within a frame the line
// would not be seen before it changes again, so it is not even formatted: the map's last
// count is written at its end.
void show_room_count() {
    if (program::room == shown_room || program::room == considered_room) return;
    considered_room = program::room;
    if (platform::frame_held()) {
        unshown_room = program::room;
        return;
    }
    write_room_count(program::room);
}

// The k-th tile (from 0, in tile order) of a non-empty set.
int nth_tile(TileSet set, long long k) {
    for (; k > 0; --k)
        set &= set - 1;
    return std::countr_zero(set);
}

TileSet unbarred(int row, int col) {
    TileSet clear = ALL_TILES;
    if (col == FIRST_COL) clear &= ~FIRSTCOL_BAR;
    if (row == program::size) clear &= ~LASTROW_BAR;
    if (col == LAST_COL) clear &= ~LASTCOL_BAR;
    return clear;
}

// No tile passes: one roll among the tiles that agree with the neighbours as drawn, so the map
// stays consistent and the cell cannot hold up the fill. Every cell has such a tile.
void mend_cell() {
    TileSet choices = agreeing_tiles(cy, cx);
    show_room_count();
    i = nth_tile(choices, platform::roll(std::popcount(choices)) - 1);
    isroom();
    MAP[cy][cx] = i;
}

} // namespace

bool barred(long tile, int row, int col) {
    return (unbarred(row, col) & tile_bit(static_cast<int>(tile))) == 0;
}

TileSet passing_tiles(int row, int col) {
    return admitting_above(MAP[row - 1][col]) & admitting_left(MAP[row][col - 1]) &
           unbarred(row, col);
}

TileSet agreeing_tiles(int row, int col) {
    auto open = [](dlev::Side side, long tile) {
        return (dlev::open_at(side) & tile_bit(static_cast<int>(tile))) != 0;
    };
    long above = MAP[row - 1][col];
    long left = MAP[row][col - 1];
    TileSet agree = 0;
    for (int tile = 1; tile <= TILE_COUNT; ++tile)
        if (open(dlev::Side::top, tile) == open(dlev::Side::bottom, above) &&
            open(dlev::Side::left, tile) == open(dlev::Side::right, left))
            agree |= tile_bit(tile);
    return agree & unbarred(row, col);
}

void isroom() {
    if (!is_room_tile(i)) return;
    tileinit();
    ++program::room;
    secret();
}

// A candidate passes where the two tests and the bars let it, which for neighbours that are
// tiles is what passing_tiles says: the candidates are rolled until one is in that set, and the
// tests are made once, for the tile taken, leaving their traces (y, x, DATAdum) as the loop of
// tests would. Most candidates fail, and the tests cost most of a map.
void fill_cell() {
    TileSet passing = passing_tiles(cy, cx);
    if (passing == 0) {
        mend_cell();
        return;
    }
    long above = MAP[cy - 1][cx];
    long left = MAP[cy][cx - 1];
    if (above >= 1 && above <= TILE_COUNT && left >= 1 && left <= TILE_COUNT) {
        // The count does not change while the candidates are rolled: it is shown once, as
        // every later showing of the same count would leave it.
        i = static_cast<std::int32_t>(platform::roll(TILE_COUNT));
        show_room_count();
        while ((passing & tile_bit(static_cast<int>(i))) == 0)
            i = static_cast<std::int32_t>(platform::roll(TILE_COUNT));
        restore_top(static_cast<dos_int>(i));
        restore_left(static_cast<dos_int>(i));
        isroom();
        MAP[cy][cx] = i;
        return;
    }
    dos_int CHECK = 0;
    while (CHECK == 0) {
        dos_int lcheck = 0;
        dos_int tcheck = 0;
        i = static_cast<std::int32_t>(platform::roll(TILE_COUNT));
        show_room_count();
        tcheck = restore_top(static_cast<dos_int>(i));
        if (tcheck == 1) lcheck = restore_left(static_cast<dos_int>(i));
        if (barred(i, cy, cx)) tcheck = 0;
        if (lcheck == 1 && tcheck == 1) {
            isroom();
            MAP[cy][cx] = i;
            CHECK = 1;
        }
    }
}

void checking() {
    for (cy = FIRST_ROW; cy <= program::size; ++cy)
        for (cx = FIRST_COL; cx <= LAST_COL; ++cx)
            fill_cell();
}

void create_map() {
    for (y = 0; y < MAP_ROWS; ++y)
        for (x = 0; x < MAP_COLS; ++x)
            MAP[y][x] = FILL_TILE;
    platform::clrscr();
    shown_room = -1;
    unshown_room = -1;
    considered_room = -1;
    checking();
    if (unshown_room >= 0) write_room_count(unshown_room);
}

} // namespace map
