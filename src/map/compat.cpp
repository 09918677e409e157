// SPDX-License-Identifier: MIT
#include "map/compat.hpp"

namespace map {
namespace {

using program::dos_int;

// The top lists: the tiles that may stand directly above tile N. 99 and 0 are empty slots; order
// and repetition mean nothing.
constexpr CompatList DATAtop1 = {11, 3,  4,  7,  9,  12, 13, 16, 17, 18, 19,
                                 27, 26, 24, 28, 29, 31, 33, 34, 35, 37};
constexpr CompatList DATAtop2 = {11, 3,  4,  7,  9,  12, 13, 16, 17, 18, 19,
                                 27, 26, 24, 28, 29, 31, 33, 34, 35, 37};
// This list and that of tile 1 split 1..38 between them, 17 tiles here and 21 there, with none in
// both. The other top lists are each one of these two sets, some with a few tiles taken out or
// added.
constexpr CompatList DATAtop3 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                 23, 25, 30, 32, 36, 38, 99, 99, 99, 99};
constexpr CompatList DATAtop4 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                 23, 25, 30, 32, 36, 38, 99, 99, 99, 99};
constexpr CompatList DATAtop5 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                 23, 25, 30, 32, 36, 38, 99, 99, 99, 99};
constexpr CompatList DATAtop6 = {11, 3,  4,  7,  9,  12, 13, 16, 17, 18, 19,
                                 27, 26, 24, 28, 29, 31, 33, 34, 35, 37};
constexpr CompatList DATAtop7 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                 23, 25, 30, 32, 36, 38, 37, 99, 99, 99};
constexpr CompatList DATAtop8 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                 23, 25, 30, 32, 36, 38, 99, 99, 99, 99};
// The set of tile 1 without 37, whose slot is left empty.
constexpr CompatList DATAtop9 = {11, 3,  4,  7,  9,  12, 13, 16, 17, 18, 19,
                                 27, 26, 24, 28, 29, 31, 33, 34, 35, 99};
constexpr CompatList DATAtop10 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                  23, 25, 30, 32, 36, 37, 38, 99, 99, 99};
constexpr CompatList DATAtop11 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                  23, 25, 30, 32, 36, 38, 99, 99, 99, 99};
// The set of tile 1 without 11, 12, 13 and 37. Tiles 13 and 14 have the same list, so none of the
// three may stand under an 11, 12 or 13.
constexpr CompatList DATAtop12 = {99, 3,  4,  7,  9,  99, 99, 16, 17, 18, 19,
                                  27, 26, 24, 28, 29, 31, 33, 34, 35, 99};
constexpr CompatList DATAtop13 = {99, 3,  4,  7,  9,  99, 99, 16, 17, 18, 19,
                                  27, 26, 24, 28, 29, 31, 33, 34, 35, 99};
constexpr CompatList DATAtop14 = {99, 3,  4,  7,  9,  99, 99, 16, 17, 18, 19,
                                  27, 26, 24, 28, 29, 31, 33, 34, 35, 99};
constexpr CompatList DATAtop15 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                  23, 25, 30, 32, 36, 37, 38, 99, 99, 99};
constexpr CompatList DATAtop16 = {11, 3,  4,  7,  9,  12, 13, 16, 17, 18, 19,
                                  27, 26, 24, 28, 29, 31, 33, 34, 35, 99};
constexpr CompatList DATAtop17 = {3,  4,  7,  9,  11, 12, 13, 16, 17, 18, 19,
                                  27, 26, 24, 28, 29, 31, 33, 34, 35, 37};
constexpr CompatList DATAtop18 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                  23, 25, 30, 32, 36, 38, 99, 99, 99, 99};
constexpr CompatList DATAtop19 = {8,  5,  6,  1,  10, 2,  14, 15, 20, 21, 22,
                                  23, 25, 30, 32, 36, 38, 99, 99, 99, 99};
constexpr CompatList DATAtop20 = {11, 3,  4,  7,  9,  12, 13, 16, 17, 18, 19,
                                  27, 26, 24, 28, 29, 31, 33, 34, 35, 37};
constexpr CompatList DATAtop21 = {11, 3,  4,  7,  9,  12, 13, 16, 17, 18, 19,
                                  27, 26, 24, 28, 29, 31, 33, 34, 35, 37};
// The set of tile 3 without 22: a 22 may not stand under another 22, while a 23 may stand under a
// 23.
constexpr CompatList DATAtop22 = {21, 20, 15, 14, 2,  10, 1,  6,  5,  8, 23,
                                  25, 99, 30, 32, 36, 38, 99, 99, 99, 99};
constexpr CompatList DATAtop23 = {21, 20, 15, 14, 2,  10, 1,  6,  5,  8, 23,
                                  25, 99, 30, 32, 36, 38, 99, 99, 99, 99};
// The set of tile 3 without 22 and 25.
constexpr CompatList DATAtop24 = {21, 20, 15, 14, 2,  10, 1,  6,  5,  8, 23,
                                  30, 32, 36, 38, 99, 99, 99, 99, 99, 99};
constexpr CompatList DATAtop25 = {18, 17, 16, 13, 12, 9,  7,  4,  3,  11, 24,
                                  28, 29, 31, 33, 34, 35, 99, 99, 99, 99};
// The set of tile 1 without 19, 26 and 37; tile 27 keeps 26 but leaves out 27 instead, so neither
// of the two stands under its own kind.
constexpr CompatList DATAtop26 = {18, 17, 16, 13, 12, 9,  7,  4,  3,  11, 24,
                                  27, 28, 29, 31, 33, 34, 35, 99, 99, 99};
constexpr CompatList DATAtop27 = {18, 17, 16, 13, 12, 9,  7,  4,  3,  11, 24,
                                  26, 28, 29, 31, 33, 34, 35, 99, 99, 99};
constexpr CompatList DATAtop28 = {28, 29, 31, 33, 34, 35, 37, 11, 3,  4, 7,
                                  9,  12, 13, 16, 17, 18, 19, 24, 26, 27};
constexpr CompatList DATAtop29 = {28, 29, 31, 33, 34, 35, 37, 11, 3,  4, 7,
                                  9,  12, 13, 16, 17, 18, 19, 24, 26, 27};
constexpr CompatList DATAtop30 = {30, 32, 36, 37, 38, 8,  5,  6,  1,  10, 2,
                                  14, 15, 20, 21, 22, 23, 25, 99, 99, 99};
constexpr CompatList DATAtop31 = {31, 28, 29, 33, 35, 34, 37, 11, 3,  4, 7,
                                  9,  12, 13, 16, 17, 18, 19, 24, 26, 27};
constexpr CompatList DATAtop32 = {30, 32, 36, 37, 38, 8,  5,  6,  1,  10, 2,
                                  14, 15, 20, 21, 22, 23, 25, 99, 99, 99};
constexpr CompatList DATAtop33 = {28, 29, 31, 33, 34, 35, 37, 11, 3,  4, 7,
                                  9,  12, 13, 16, 17, 18, 19, 24, 26, 27};
constexpr CompatList DATAtop34 = {28, 29, 31, 33, 34, 35, 37, 11, 3,  4, 7,
                                  9,  12, 13, 16, 17, 18, 19, 24, 26, 27};
constexpr CompatList DATAtop35 = {30, 32, 36, 37, 38, 8,  5,  6,  1,  10, 2,
                                  14, 15, 20, 21, 22, 23, 25, 99, 99, 99};
constexpr CompatList DATAtop36 = {28, 29, 31, 33, 34, 35, 37, 11, 3,  4, 7,
                                  9,  12, 13, 16, 17, 18, 19, 24, 26, 27};
// The one top list that draws on both sets: that of tile 1 without 7, 11, 12 and 13, and with 30
// and 32 from that of tile 3.
constexpr CompatList DATAtop37 = {3,  4,  9,  16, 17, 18, 19, 24, 26, 27, 28,
                                  29, 31, 33, 34, 35, 37, 32, 30, 99, 99};
constexpr CompatList DATAtop38 = {30, 32, 36, 37, 38, 8,  5,  6,  1,  10, 2,
                                  14, 15, 20, 21, 22, 23, 25, 99, 99, 99};

// The left lists: the tiles that may stand directly left of tile N.
constexpr CompatList DATAleft1 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                  22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
// The left lists also build on two sets that split 1..38, 19 tiles each: that of tile 1 and that
// of tile 10. This is the second without 24 and 25.
constexpr CompatList DATAleft2 = {11, 3,  1,  10, 12, 14, 15, 17, 19, 20, 23,
                                  26, 29, 30, 35, 36, 37, 99, 99, 99, 99};
constexpr CompatList DATAleft3 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                  22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft4 = {11, 3,  1,  10, 12, 14, 15, 17, 19, 20, 23,
                                  26, 29, 30, 35, 36, 37, 99, 99, 99, 99};
constexpr CompatList DATAleft5 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                  22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft6 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                  22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft7 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                  22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
// The set of tile 1 with the slot of 8 emptied, so two tiles 8 never pass the left test side by
// side.
constexpr CompatList DATAleft8 = {99, 4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                  22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft9 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                  22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft10 = {11, 3,  1,  10, 12, 14, 15, 17, 19, 20, 23,
                                   26, 24, 25, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft11 = {99, 3,  1,  10, 12, 99, 15, 17, 19, 20, 23,
                                   26, 24, 25, 29, 30, 35, 36, 99, 99, 99};
constexpr CompatList DATAleft12 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                   22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
// The set of tile 10 without 11, 12, 14, 29 and 37. The closing 0 is an empty slot like 99, but
// the slot scan in search_copy tells the two apart.
constexpr CompatList DATAleft13 = {99, 3,  1,  10, 99, 99, 15, 17, 19, 20, 23,
                                   26, 24, 25, 99, 30, 35, 36, 99, 99, 0};
constexpr CompatList DATAleft14 = {99, 3,  1,  10, 12, 99, 15, 17, 19, 20, 23,
                                   26, 24, 25, 29, 30, 35, 36, 99, 99, 99};
constexpr CompatList DATAleft15 = {11, 3,  1,  10, 12, 14, 15, 17, 19, 20, 23,
                                   26, 24, 25, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft16 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                   22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft17 = {1,  3,  10, 11, 12, 14, 15, 17, 19, 20, 23,
                                   24, 25, 26, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft18 = {11, 3,  1,  10, 12, 14, 15, 17, 19, 20, 23,
                                   24, 25, 26, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft19 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                   22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft20 = {8,  4,  5,  6,  7,  9,  2,  13, 16, 18, 21,
                                   22, 27, 28, 31, 32, 33, 34, 38, 99, 99};
constexpr CompatList DATAleft21 = {11, 3,  1,  10, 12, 14, 15, 17, 19, 20, 23,
                                   24, 25, 26, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft22 = {11, 3,  1,  10, 12, 14, 15, 17, 19, 20, 23,
                                   24, 25, 26, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft23 = {27, 22, 21, 18, 16, 13, 2,  9,  7,  6, 5,
                                   4,  8,  28, 31, 32, 33, 34, 38, 99, 99};
// 25 stands here twice, which counts once in the sets worked out below; 11 is the tile missing
// from the set of tile 10.
constexpr CompatList DATAleft24 = {26, 25, 23, 20, 19, 17, 15, 14, 12, 10, 1,
                                   3,  24, 25, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft25 = {26, 25, 23, 99, 19, 17, 99, 14, 12, 10, 1,
                                   3,  24, 25, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft26 = {22, 21, 18, 16, 13, 2,  9,  7,  6,  5, 4,
                                   8,  31, 32, 33, 34, 38, 99, 99, 99, 99};
constexpr CompatList DATAleft27 = {26, 25, 24, 23, 20, 19, 17, 15, 14, 12, 10,
                                   1,  3,  11, 29, 30, 35, 36, 37, 99, 99};
constexpr CompatList DATAleft28 = {29, 30, 35, 36, 37, 11, 3,  1,  10, 12, 14,
                                   15, 19, 20, 23, 24, 25, 26, 17, 99, 99};
// The set of tile 1 without 28 but with 37; the lists of 31 to 34 and 38 add 37 as well and keep
// 28.
constexpr CompatList DATAleft29 = {31, 32, 33, 34, 37, 38, 8,  4,  5,  6, 7,
                                   9,  2,  13, 16, 18, 21, 22, 27, 99, 99};
constexpr CompatList DATAleft30 = {29, 35, 36, 37, 11, 3,  1,  10, 12, 14, 15,
                                   17, 19, 20, 23, 24, 25, 26, 99, 99, 99};
constexpr CompatList DATAleft31 = {28, 31, 32, 33, 34, 37, 38, 8,  4,  5, 6,
                                   7,  9,  2,  13, 16, 18, 21, 22, 27, 99};
constexpr CompatList DATAleft32 = {28, 31, 32, 33, 34, 37, 38, 8,  4,  5, 6,
                                   7,  9,  2,  13, 16, 18, 21, 22, 27, 99};
constexpr CompatList DATAleft33 = {28, 31, 32, 33, 34, 37, 38, 8,  4,  5, 6,
                                   7,  9,  2,  13, 16, 18, 21, 22, 27, 99};
constexpr CompatList DATAleft34 = {28, 31, 32, 33, 34, 37, 38, 8,  4,  5, 6,
                                   7,  9,  2,  13, 16, 18, 21, 22, 27, 99};
// The set of tile 10 without 11, 12, 14 and the tile itself. The list of 36 differs only in
// leaving out 36 rather than 35, so the two may stand beside each other in either order but not
// beside their own kind.
constexpr CompatList DATAleft35 = {29, 30, 99, 36, 37, 99, 3,  1,  10, 99, 99,
                                   15, 17, 19, 20, 23, 24, 25, 26, 99, 99};
constexpr CompatList DATAleft36 = {29, 30, 35, 99, 37, 99, 3,  1,  10, 99, 99,
                                   15, 17, 19, 20, 23, 24, 25, 26, 99, 99};
// A mixed list: the set of tile 10 without 12 and 14, and with 9, 28, 31 and 32 from that of tile
// 1.
constexpr CompatList DATAleft37 = {28, 29, 30, 31, 32, 35, 36, 37, 11, 3, 1,
                                   9,  10, 23, 24, 15, 17, 19, 20, 25, 26};
constexpr CompatList DATAleft38 = {28, 31, 32, 33, 34, 37, 38, 8,  4,  5, 6,
                                   7,  9,  2,  13, 16, 18, 21, 22, 27, 99};

// Indexed by tile number; 0 names no tile.
constexpr const CompatList* TOP_LISTS[TILE_COUNT + 1] = {
    nullptr,    &DATAtop1,  &DATAtop2,  &DATAtop3,  &DATAtop4,  &DATAtop5,  &DATAtop6,  &DATAtop7,
    &DATAtop8,  &DATAtop9,  &DATAtop10, &DATAtop11, &DATAtop12, &DATAtop13, &DATAtop14, &DATAtop15,
    &DATAtop16, &DATAtop17, &DATAtop18, &DATAtop19, &DATAtop20, &DATAtop21, &DATAtop22, &DATAtop23,
    &DATAtop24, &DATAtop25, &DATAtop26, &DATAtop27, &DATAtop28, &DATAtop29, &DATAtop30, &DATAtop31,
    &DATAtop32, &DATAtop33, &DATAtop34, &DATAtop35, &DATAtop36, &DATAtop37, &DATAtop38};
// Position alone ties a list to its tile, here and in TOP_LISTS, so the order must be kept. An
// entry left out at the end would become a null pointer, which admitting would then dereference.
constexpr const CompatList* LEFT_LISTS[TILE_COUNT + 1] = {
    nullptr,     &DATAleft1,  &DATAleft2,  &DATAleft3,  &DATAleft4,  &DATAleft5,  &DATAleft6,
    &DATAleft7,  &DATAleft8,  &DATAleft9,  &DATAleft10, &DATAleft11, &DATAleft12, &DATAleft13,
    &DATAleft14, &DATAleft15, &DATAleft16, &DATAleft17, &DATAleft18, &DATAleft19, &DATAleft20,
    &DATAleft21, &DATAleft22, &DATAleft23, &DATAleft24, &DATAleft25, &DATAleft26, &DATAleft27,
    &DATAleft28, &DATAleft29, &DATAleft30, &DATAleft31, &DATAleft32, &DATAleft33, &DATAleft34,
    &DATAleft35, &DATAleft36, &DATAleft37, &DATAleft38};

// For each neighbour tile, the candidates whose list names it: what the tests would accept,
// worked out once so the generator can ask whether a cell has any passing tile at all.
using Admitting = std::array<TileSet, TILE_COUNT + 1>;

// Turns the lists round, from the neighbours a candidate takes to the candidates a neighbour
// takes. The left list of tile 1 names 8 and that of tile 8 does not, so the set for neighbour 8
// has the bit of 1 but not its own. The range test keeps the empty slots 99 and 0 from being used
// as indexes, and the |= makes a repeated entry harmless.
constexpr Admitting admitting(const CompatList* const (&lists)[TILE_COUNT + 1]) {
    Admitting admits{};
    for (int candidate = 1; candidate <= TILE_COUNT; ++candidate)
        for (dos_int slot : *lists[candidate])
            if (slot >= 1 && slot <= TILE_COUNT)
                admits[static_cast<std::size_t>(slot)] |= tile_bit(candidate);
    return admits;
}

// Both tables are computed at compile time from the lists above, so an edited list reaches them
// without further work, and a null list pointer stops the build.
constexpr Admitting ADMITTING_ABOVE = admitting(TOP_LISTS);
constexpr Admitting ADMITTING_LEFT = admitting(LEFT_LISTS);

// Copies the list of tile into DATAdum and looks for the neighbour there. The lists are fixed,
// so for a neighbour that is a tile the answer was worked out beforehand.
dos_int search_copy(const CompatList& list, const Admitting& admits, dos_int tile,
                    std::int32_t tst) {
    dos_int ts = 0;
    // The copy comes before the early return so that DATAdum holds the last list tested whichever
    // way the answer is found; fill_cell counts on this trace being left.
    DATAdum = list;
    // Gives what the scan below would give: the bit of tile is set for tst exactly when the list
    // of tile names tst. It holds only while list, admits and tile belong together, as restore_top
    // and restore_left pass them.
    if (tst >= 1 && tst <= TILE_COUNT)
        return (admits[static_cast<std::size_t>(tst)] & tile_bit(tile)) != 0 ? 1 : 0;
    // Reached only for a neighbour outside 1..38, which can match an empty slot: 99 is found in
    // the top list of tile 3 but not in that of tile 1, which has no empty slot.
    for (int pt = 0; pt < LIST_SLOTS; ++pt) {
        if (DATAdum[static_cast<std::size_t>(pt)] == tst) {
            ts = 1;
            break;
        }
    }
    return ts;
}

// Unlike search_copy, this gives no candidate at all for a number outside 1..38, even one that
// fills empty slots. passing_tiles is then empty and fill_cell turns to mend_cell.
TileSet admitted(const Admitting& admits, long neighbour) {
    if (neighbour < 1 || neighbour > TILE_COUNT) return 0;
    return admits[static_cast<std::size_t>(neighbour)];
}

} // namespace

// The index is not checked: 0 would dereference a null pointer and a number above 38 would read
// past the table. The reference stays valid for the whole run, as the lists are constants.
const CompatList& top_list(int tile) {
    return *TOP_LISTS[tile];
}

const CompatList& left_list(int tile) {
    return *LEFT_LISTS[tile];
}

// The row looked at is left in the shared y, and the list of l in DATAdum. fill_cell makes this
// test before restore_left, so after both DATAdum holds the left list.
dos_int restore_top(dos_int l) {
    y = static_cast<dos_int>(cy - 1);
    return search_copy(top_list(l), ADMITTING_ABOVE, l, MAP[y][cx]);
}

// Sets the shared x and leaves y as it was. In the rolling loop of fill_cell it runs only once the
// top test has given 1, so after a failed top test x and DATAdum show no left test.
dos_int restore_left(dos_int l) {
    x = static_cast<dos_int>(cx - 1);
    return search_copy(left_list(l), ADMITTING_LEFT, l, MAP[cy][x]);
}

// Answers for every candidate at once what restore_top answers for one, without touching y or
// DATAdum. passing_tiles can therefore ask about a cell before any tile is rolled, and intersects
// this set with that of admitting_left.
TileSet admitting_above(long above) {
    return admitted(ADMITTING_ABOVE, above);
}

TileSet admitting_left(long left) {
    return admitted(ADMITTING_LEFT, left);
}

} // namespace map
