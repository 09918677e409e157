// SPDX-License-Identifier: MIT
#include "map/state.hpp"

namespace map {

std::int32_t MAP[MAP_ROWS][MAP_COLS];
flow::dos_int cy = 0;
flow::dos_int cx = 0;
std::int32_t i = 0;
flow::dos_int y = 0;
flow::dos_int x = 0;
CompatList DATAdum = [] {
    CompatList empty{};
    empty.fill(99);
    return empty;
}();

ArtStore art_store = initial_store();
char* T[TILE_COUNT + 1][ART_ROWS + 1] = {};

void reset() {
    for (auto& row : MAP)
        for (std::int32_t& cell : row)
            cell = 0;
    cy = 0;
    cx = 0;
    i = 0;
    y = 0;
    x = 0;
    DATAdum.fill(99);
    art_store = initial_store();
    for (auto& rows : T)
        for (char*& row : rows)
            row = nullptr;
}

} // namespace map
