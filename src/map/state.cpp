// SPDX-License-Identifier: MIT
#include "map/state.hpp"

namespace map {

std::int32_t MAP[MAP_ROWS][MAP_COLS];
program::dos_int cy;
program::dos_int cx;
std::int32_t i;
program::dos_int y;
program::dos_int x;
CompatList DATAdum;
ArtStore art_store;
char* T[TILE_COUNT + 1][ART_ROWS + 1];
bool tiles_bound;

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
    tiles_bound = false;
}

namespace {

// The run starts from the values a test resets to, written only above.
const bool started = (reset(), true);

} // namespace

} // namespace map
