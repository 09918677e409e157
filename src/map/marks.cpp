// SPDX-License-Identifier: MIT
#include "map/marks.hpp"

#include "dlev/layout.hpp"
#include "map/state.hpp"
#include "platform/random.hpp"

#include <charconv>

namespace map {
namespace {

constexpr int SECRET_ROLL = 20;
constexpr int SECRET_FROM = 19; // one roll in ten makes the door secret
void put_art(int tile, int row, int position, char ch) {
    art_store[static_cast<std::size_t>(store_row(tile, row))]
             [static_cast<std::size_t>(position - 1)] = ch;
}

} // namespace

void secret() {
    long long roll = platform::roll(SECRET_ROLL);
    if (roll < SECRET_FROM) return;
    std::optional<dlev::SecretMark> mark = dlev::secret_mark(i);
    if (!mark) return;
    put_art(i, mark->row1, mark->pos1, 'S');
    put_art(i, mark->row2, mark->pos2, 'S');
}

void numroom(program::dos_int TILE, program::dos_int Z) {
    if (Z != dlev::NUMBER_ROW || !is_room_tile(TILE)) return;
    int number = program::max_room < 0 ? -program::max_room : program::max_room;
    char digits[8];
    int length =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // Every position of the field is written, so a shorter number leaves no digit of the last.
    for (int at = 0; at < dlev::NUMBER_WIDTH; ++at)
        put_art(TILE, dlev::NUMBER_ROW, dlev::NUMBER_FIELD + at, at < length ? digits[at] : ' ');
    ++program::max_room;
}

} // namespace map
