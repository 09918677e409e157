// SPDX-License-Identifier: MIT
#include "map/tiles.hpp"

#include "map/state.hpp"

#include <array>
#include <cstring>

namespace map {
namespace {

constexpr int slot_of(int tile, int row) {
    if (tile == FILL_TILE) return FILL_ROW;
    int kind = tile < FILL_TILE ? tile - 1 : tile - 2;
    return kind * ART_ROWS + (row - 1);
}

constexpr ArtRow row_of(std::string_view text) {
    ArtRow row{};
    for (int at = 0; at < ART_WIDTH; ++at)
        row[static_cast<std::size_t>(at)] = text[at];
    return row;
}

constexpr ArtStore build_store() {
    ArtStore store{};
    for (int tile = 1; tile <= TILE_COUNT; ++tile)
        for (int row = 1; row <= ART_ROWS; ++row)
            store[static_cast<std::size_t>(slot_of(tile, row))] = row_of(dlev::art(tile, row));
    store[BLANK_ROW] = row_of("        ");
    return store;
}

constexpr ArtStore INITIAL_STORE = build_store();

} // namespace

const ArtStore& initial_store() {
    return INITIAL_STORE;
}

int store_row(int tile, int row) {
    return slot_of(tile, row);
}

void Cleartile() {
    for (int tile = 1; tile <= TILE_COUNT; ++tile)
        for (int row = 1; row <= ART_ROWS; ++row)
            T[tile][row] = art_store[BLANK_ROW].data();
    tiles_bound = false;
}

// The art store never moves, so where each row of each tile is bound is worked out once, and
// the table is bound in one copy. Its unused places (tile 0, row 0) are never written and stay
// empty in both. It is bound again for every room placed, when it already is.
void tileinit() {
    if (tiles_bound) return;
    using Table = std::array<std::array<char*, ART_ROWS + 1>, TILE_COUNT + 1>;
    static_assert(sizeof(Table) == sizeof T);
    static const auto BOUND = [] {
        Table bound{};
        for (int tile = 1; tile <= TILE_COUNT; ++tile)
            for (int row = 1; row <= ART_ROWS; ++row)
                bound[static_cast<std::size_t>(tile)][static_cast<std::size_t>(row)] =
                    art_store[static_cast<std::size_t>(slot_of(tile, row))].data();
        return bound;
    }();
    std::memcpy(&T[1][0], &BOUND[1][0], sizeof T - sizeof T[0]);
    tiles_bound = true;
}

} // namespace map
