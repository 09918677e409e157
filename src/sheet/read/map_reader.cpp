// SPDX-License-Identifier: MIT
#include "dlev/layout.hpp"
#include "sheet/read/reader.hpp"

namespace sheet {
namespace {

using dlev::ART_ROWS;
using dlev::ART_WIDTH;
using dlev::NUMBER_FIELD;
using dlev::NUMBER_ROW;
using dlev::NUMBER_WIDTH;
using dlev::STRIP_WIDTH;

// The number in a room's field: digits from its first position on, blanks after them.
int field_number(std::string_view field) {
    int number = 0;
    std::size_t at = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at)
        number = number * 10 + (field[at] - '0');
    if (at == 0 || field[0] == '0') return 0;
    for (; at < field.size(); ++at)
        if (field[at] != ' ') return 0;
    return number;
}

bool matches(int tile, const std::string_view (&rows)[ART_ROWS], TileMatch& block) {
    const bool room = dlev::is_room_tile(tile);
    const std::optional<dlev::SecretMark> mark = dlev::secret_mark(tile);
    int marked = 0;
    for (int row = 1; row <= ART_ROWS; ++row) {
        const std::string_view art = dlev::art(tile, row);
        for (int pos = 1; pos <= ART_WIDTH; ++pos) {
            char seen = rows[row - 1][static_cast<std::size_t>(pos - 1)];
            if (room && row == NUMBER_ROW && pos >= NUMBER_FIELD &&
                pos < NUMBER_FIELD + NUMBER_WIDTH)
                continue;
            if (seen == art[static_cast<std::size_t>(pos - 1)]) continue;
            bool at_mark = mark && ((row == mark->row1 && pos == mark->pos1) ||
                                    (row == mark->row2 && pos == mark->pos2));
            if (!at_mark || seen != 'S') return false;
            ++marked;
        }
    }
    // The mark is written into both positions of the door at once.
    if (marked != 0 && marked != 2) return false;
    block.tile = tile;
    block.secret = marked == 2;
    block.room = 0;
    if (room) {
        block.room = field_number(rows[NUMBER_ROW - 1].substr(NUMBER_FIELD - 1, NUMBER_WIDTH));
        if (block.room == 0) return false;
    }
    return true;
}

void check_map_line(const std::vector<std::string>& lines, std::size_t at,
                    const std::string& file) {
    if (lines[at].size() != STRIP_WIDTH)
        throw ReadError(file, static_cast<int>(at + 1),
                        "not a line of the map: " + std::to_string(lines[at].size()) +
                            " characters where the map's lines have 72");
}

} // namespace

TileMatch identify_block(const std::string_view (&rows)[ART_ROWS]) {
    TileMatch block;
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile)
        if (matches(tile, rows, block)) return block;
    return TileMatch{};
}

LevelMap read_map(const std::vector<std::string>& lines, const std::string& file,
                  std::size_t& next) {
    if (lines.empty()) throw ReadError(file, 0, "the file is empty, not a module file");
    if (lines[0].size() != STRIP_WIDTH)
        throw ReadError(file, 1,
                        "not a module file: it does not begin with a map (lines of 72 "
                        "characters, a cut line, lines of 72 characters)");
    std::size_t cut = 0;
    for (; cut < lines.size() && lines[cut] != dlev::CUT_LINE; ++cut)
        check_map_line(lines, cut, file);
    if (cut == lines.size())
        throw ReadError(file, static_cast<int>(lines.size()),
                        "the map is cut short: the file ends after " +
                            std::to_string(lines.size()) + " lines, before the cut line");
    LevelMap level_map;
    for (int size : dlev::MAP_SIZES)
        if (cut == static_cast<std::size_t>(size * ART_ROWS)) level_map.rows = size;
    if (level_map.rows == 0)
        throw ReadError(file, static_cast<int>(cut + 1),
                        "the cut line follows " + std::to_string(cut) +
                            " lines of the map; a strip has 64, 128 or 192");
    const std::size_t strip = cut;
    const std::size_t right = cut + 1;
    if (lines.size() < right + strip)
        throw ReadError(file, static_cast<int>(lines.size()),
                        "the map is cut short: the right strip ends after " +
                            std::to_string(lines.size() - right) + " of its " +
                            std::to_string(strip) + " lines");
    for (std::size_t at = right; at < right + strip; ++at)
        check_map_line(lines, at, file);

    level_map.cells.resize(static_cast<std::size_t>(level_map.rows * MAP_COLS));
    for (int r = 1; r <= level_map.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const dlev::BlockPlace place = dlev::block_place(level_map.rows, r, c);
            std::string_view rows[ART_ROWS];
            for (int a = 0; a < ART_ROWS; ++a)
                rows[a] = std::string_view(lines[static_cast<std::size_t>(place.line + a)])
                              .substr(static_cast<std::size_t>(place.column), ART_WIDTH);
            TileMatch block = identify_block(rows);
            if (block.tile == 0)
                throw ReadError(file, place.line + 1,
                                "unknown tile block at column " + std::to_string(place.column + 1) +
                                    " (map row " + std::to_string(r) + ", column " +
                                    std::to_string(c) + ")");
            level_map.at(r, c) = Cell{block.tile, block.room, block.secret};
        }
    }
    next = right + strip;
    return level_map;
}

} // namespace sheet
