// SPDX-License-Identifier: MIT
#include "map/tiles.hpp"

#include "map/state.hpp"

namespace map {
namespace {

// The art of tiles 1 to 38, rows 1 to 8 from the top, each exactly eight characters.
constexpr const char* ART[TILE_COUNT][ART_ROWS] = {
    {"        ", "        ", "_       ", " \\      ", "_ \\     ", " \\ \\    ", "  \\ \\   ",
     "   ||   "}, // 1
    {"        ", "        ", "       _", "      / ", "     / _", "    / / ", "   / /  ",
     "   ||   "}, // 2
    {"   ||   ", "  / /   ", "_/ /    ", "  /     ", "_/      ", "        ", "        ",
     "        "}, // 3
    {"   ||   ", "   \\ \\  ", "    \\ \\_", "     \\  ", "      \\_", "        ", "        ",
     "        "}, // 4
    {"   ||   ", "   ||   ", "___||___", "        ", "___  ___", "   ||   ", "   ||   ",
     "   ||   "}, // 5
    {"        ", "        ", "________", "        ", "___  ___", "   ||   ", "   ||   ",
     "   ||   "}, // 6
    {"   ||   ", "   ||   ", "___||___", "        ", "________", "        ", "        ",
     "        "}, // 7
    {" /-DD-\\ ", "|      |", "|      |", "D      D", "D      D", "|      |", "|      |",
     " \\-DD-/ "}, // 8
    {"        ", "        ", "________", "        ", "________", "        ", "        ",
     "        "}, // 9
    {"   ||   ", "   ||   ", "   ||   ", "   ||   ", "   ||   ", "   ||   ", "   ||   ",
     "   ||   "}, // 10
    {" /-||-\\ ", "|      |", "|      |", "|      |", "|      |", "|      |", "|      |",
     " \\----/ "}, // 11
    {" /----\\ ", "|      |", "|      |", "D      |", "D      |", "|      |", "|      |",
     " \\----/ "}, // 12
    {" /----\\ ", "|      |", "|      |", "|      D", "|      D", "|      |", "|      |",
     " \\----/ "}, // 13
    {" /----\\ ", "|      |", "|      |", "|      |", "|      |", "|      |", "|      |",
     " \\-DD-/ "}, // 14
    {"   ||   ", "  / /   ", "  ||    ", "  ||    ", "  DD    ", "  \\ \\   ", "   \\ \\  ",
     "   / /  "}, // 15
    {"        ", "        ", "________", "    D   ", "____D___", "        ", "        ",
     "        "}, // 16
    {"        ", "        ", "        ", "        ", "        ", "        ", "        ",
     "        "}, // 17
    {"   ||   ", "   ||   ", "   ||___", "   |    ", "   |____", "        ", "        ",
     "        "}, // 18
    {"   ||   ", "   ||   ", "___||   ", "    |   ", "____|   ", "        ", "        ",
     "        "}, // 19
    {"        ", "        ", "____    ", "    |   ", "___ |   ", "   ||   ", "   ||   ",
     "   ||   "}, // 20
    {"        ", "        ", "    ____", "   |    ", "   | ___", "   ||   ", "   ||   ",
     "   ||   "}, // 21
    {"   ||   ", "   ||   ", "   ||___", "   |    ", "   | ___", "   ||   ", "   ||   ",
     "   ||   "}, // 22
    {"   ||   ", "   ||   ", "___||   ", "    |   ", "___ |   ", "   ||   ", "   ||   ",
     "   ||   "}, // 23
    {"   ||   ", "   ||   ", "   ||   ", "   ||   ", "   ==   ", "        ", "        ",
     "        "}, // 24
    {"        ", "        ", "        ", "   ==   ", "   ||   ", "   ||   ", "   ||   ",
     "   ||   "}, // 25
    {"        ", "        ", "_____   ", "     |  ", "_____|  ", "        ", "        ",
     "        "}, // 26
    {"        ", "        ", "    ____", "   |    ", "   |____", "        ", "        ",
     "        "}, // 27
    {"  __    ", " |  \\   ", " |   \\__", " |      ", " |    __", " |   /  ", " |__/   ",
     "        "}, // 28
    {"     __ ", "    /  |", "___/   |", "       |", "___    |", "   \\   |", "    \\__|",
     "        "}, // 29
    {"   ||   ", "   ||   ", "  /  \\  ", " /    \\ ", "|      |", " \\    / ", "  \\  /  ",
     "   ||   "}, // 30
    {"        ", "  ____  ", "_/    \\_", "        ", "_      _", " \\____/ ", "        ",
     "        "}, // 31
    {"   ||   ", "  /  \\  ", "_|    |_", "        ", "_      _", " |    | ", "  \\  /  ",
     "   ||   "}, // 32
    {"        ", "  ____  ", "_/ __ \\_", "  /  \\  ", "_/    \\_", "        ", "        ",
     "        "}, // 33
    {"        ", "        ", "_      _", " \\    / ", "_ \\__/ _", " \\____/ ", "        ",
     "        "}, // 34
    {"   ||   ", "  /  \\  ", " /    \\ ", "|      |", "|______|", "        ", "        ",
     "        "}, // 35
    {"        ", "        ", " ______ ", "|      |", "|      |", " \\    / ", "  \\  /  ",
     "   ||   "}, // 36
    {"        ", "  ^^^   ", "W ^^^^^ ", "^A ^^^^ ", " ^T^^^  ", " ^ E^^  ", "  ^^R^^^",
     "   ^^^  "}, // 37
    {"   ||   ", "  /  \\  ", "_/    \\_", "        ", "_      _", " \\    / ", "  \\  /  ",
     "   ||   "}, // 38
};

constexpr int slot_of(int tile, int row) {
    if (tile == FILL_TILE) return FILL_ROW;
    int kind = tile < FILL_TILE ? tile - 1 : tile - 2;
    return kind * ART_ROWS + (row - 1);
}

constexpr ArtRow row_of(const char* text) {
    ArtRow row{};
    for (int at = 0; at < ART_WIDTH; ++at)
        row[static_cast<std::size_t>(at)] = text[at];
    return row;
}

constexpr ArtStore build_store() {
    ArtStore store{};
    for (int tile = 1; tile <= TILE_COUNT; ++tile)
        for (int row = 1; row <= ART_ROWS; ++row)
            store[static_cast<std::size_t>(slot_of(tile, row))] = row_of(ART[tile - 1][row - 1]);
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

bool is_room_tile(long tile) {
    return tile == 8 || tile == 11 || tile == 12 || tile == 13 || tile == 14 || tile == 38;
}

void Cleartile() {
    for (int tile = 1; tile <= TILE_COUNT; ++tile)
        for (int row = 1; row <= ART_ROWS; ++row)
            T[tile][row] = art_store[BLANK_ROW].data();
}

void tileinit() {
    for (int tile = 1; tile <= TILE_COUNT; ++tile)
        for (int row = 1; row <= ART_ROWS; ++row)
            T[tile][row] = art_store[static_cast<std::size_t>(slot_of(tile, row))].data();
}

} // namespace map
