// SPDX-License-Identifier: MIT
#include "dlev/layout.hpp"
#include "sheet/read/lines.hpp"
#include "sheet/read/reader.hpp"
#include "sheet/read/text.hpp"

namespace sheet {
namespace {

using dlev::ART_ROWS;
using dlev::ART_WIDTH;
using dlev::NUMBER_FIELD;
using dlev::NUMBER_ROW;
using dlev::NUMBER_WIDTH;
using dlev::STRIP_WIDTH;

// Turns the map part of a module file into tiles. The file holds the map as two strips with a cut
// line between them; the left one is read first because its length gives the map's rows and the
// number of lines to expect on the right. Every line is brought to one fixed width, so blocks can
// be cut out by position and compared with each tile's art. A block that matches none is kept as
// its characters, with a warning, while a strip of the wrong length stops the reading.
constexpr std::size_t TAB_STOP = 8;
// The largest strip and its cut line: a file without a cut line by then is no module.
constexpr int MOST_LINES_BEFORE_CUT = 24 * ART_ROWS + 1;

// The number in a room's field: digits from its first position on, blanks after them.
int field_number(std::string_view field) {
    // "12 " gives 12, while " 12", "012" and "1 2" give 0, which callers take as no number.
    int number = 0;
    std::size_t at = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at)
        number = number * 10 + (field[at] - '0');
    if (at == 0 || field[0] == '0') return 0;
    for (; at < field.size(); ++at)
        if (field[at] != ' ') return 0;
    return number;
}

// Compares a block with one tile's art, character by character. Only a room's number field and an
// "S" at the tile's two mark positions may differ from it. On false, block may already be partly
// filled in, so it holds a result only after true.
bool matches(int tile, const std::string_view (&rows)[ART_ROWS], TileMatch& block) {
    const bool room = dlev::is_room_tile(tile);
    const std::optional<dlev::SecretMark> mark = dlev::secret_mark(tile);
    int marked = 0;
    for (int row = 1; row <= ART_ROWS; ++row) {
        const std::string_view art = dlev::art(tile, row);
        for (int pos = 1; pos <= ART_WIDTH; ++pos) {
            char seen = rows[row - 1][static_cast<std::size_t>(pos - 1)];
            // The number differs from room to room, so it is left out here and read once the rest
            // has matched.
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
        // A room tile without a readable number is no match, so the block ends up among the
        // unknown ones.
        if (block.room == 0) return false;
    }
    return true;
}

// A line of the map as the builder wrote it, 72 characters: an editor may have trimmed its
// trailing blanks or turned runs of blanks into tabs. Characters past the strip are dropped.
std::string strip_line(std::string_view line, int number, Level& level) {
    std::string out;
    out.reserve(STRIP_WIDTH);
    for (char ch : line) {
        // A tab fills up to the next multiple of 8: after 3 characters it adds 5 blanks, after 8
        // it adds 8.
        if (ch == '\t')
            out.append(TAB_STOP - out.size() % TAB_STOP, ' ');
        else
            out += ch;
    }
    // Only characters other than trailing blanks count here, so a line that is merely padded too
    // far gives no warning.
    if (trim_right(out).size() > STRIP_WIDTH)
        level.warn(number, "the map's line has " + std::to_string(trim_right(out).size()) +
                               " characters; those past 72 are left out");
    // Pads or cuts to the full width; read_blocks relies on every column being there.
    out.resize(STRIP_WIDTH, ' ');
    return out;
}

bool is_cut_line(std::string_view line) {
    return trim(line) == dlev::CUT_LINE;
}

// The left strip up to the cut line, refusing a file that does not begin with a map.
std::vector<std::string> read_left_strip(LineSource& source, Level& level) {
    std::vector<std::string> lines;
    std::string line;
    bool first_blank = true;
    while (source.next(line)) {
        // A blank first line may still be a map's top edge, so such a file, if it ends early, is
        // called cut short rather than not a module.
        if (source.number() == 1) first_blank = trim(line).empty();
        if (is_cut_line(line)) return lines;
        // Tested after the cut line, so the largest strip's cut line is still accepted on the last
        // line allowed.
        if (source.number() >= MOST_LINES_BEFORE_CUT) break;
        lines.push_back(strip_line(line, source.number(), level));
    }
    // No line was given at all, so there is none to name in the message.
    if (source.number() == 0)
        throw ReadError(level.file, 0, "the file is empty, not a module file");
    if (!first_blank || source.number() >= MOST_LINES_BEFORE_CUT)
        throw ReadError(level.file, 1,
                        "not a module file: it does not begin with a map (lines of 72 "
                        "characters, a cut line, lines of 72 characters)");
    throw ReadError(level.file, source.number(),
                    "the map is cut short: the file ends after " + std::to_string(source.number()) +
                        " lines, before the cut line");
}

void read_blocks(const std::vector<std::string>& lines, Level& level) {
    LevelMap& map = level.map;
    // Every cell starts as the fill tile, which is what an unknown block's cell keeps.
    map.cells.assign(static_cast<std::size_t>(map.rows * MAP_COLS), Cell{});
    for (int r = 1; r <= map.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const dlev::BlockPlace place = dlev::block_place(map.rows, r, c);
            // Views into lines, which must stay unchanged while they are in use; what is kept of
            // an unknown block is copied.
            std::string_view rows[ART_ROWS];
            for (int a = 0; a < ART_ROWS; ++a)
                rows[a] = std::string_view(lines[static_cast<std::size_t>(place.line + a)])
                              .substr(static_cast<std::size_t>(place.column), ART_WIDTH);
            TileMatch block = identify_block(rows);
            if (block.tile != 0) {
                map.at(r, c) = Cell{block.tile, block.room, block.secret};
                continue;
            }
            // place counts from 0, the file's lines and columns from 1.
            UnknownBlock unknown{r, c, place.line + 1, place.column + 1, {}, 0};
            for (int a = 0; a < ART_ROWS; ++a)
                unknown.art[static_cast<std::size_t>(a)] = rows[a];
            unknown.room =
                field_number(rows[NUMBER_ROW - 1].substr(NUMBER_FIELD - 1, NUMBER_WIDTH));
            map.unknown.push_back(std::move(unknown));
            level.warn(place.line + 1, "unknown tile block at column " +
                                           std::to_string(place.column + 1) + " (map row " +
                                           std::to_string(r) + ", column " + std::to_string(c) +
                                           "): drawn as written");
        }
    }
}

} // namespace

TileMatch identify_block(const std::string_view (&rows)[ART_ROWS]) {
    TileMatch block;
    // Tiles are tried in number order and the first match wins.
    for (int tile = 1; tile <= dlev::TILE_COUNT; ++tile)
        if (matches(tile, rows, block)) return block;
    // A fresh result, because a failed try may have left its tile number in block.
    return TileMatch{};
}

void read_map(LineSource& source, Level& level) {
    std::vector<std::string> lines = read_left_strip(source, level);
    const std::size_t strip = lines.size();
    // A strip of 128 lines gives 16 map rows. If no size fits, rows keeps its 0 and the file is
    // refused.
    for (int size : dlev::MAP_SIZES)
        if (strip == static_cast<std::size_t>(size * ART_ROWS)) level.map.rows = size;
    if (level.map.rows == 0)
        throw ReadError(level.file, source.number(),
                        "the cut line follows " + std::to_string(strip) +
                            " lines of the map; a strip has 64, 128 or 192");
    // The cut line keeps its place in the file, so a block's line counts it.
    lines.emplace_back(STRIP_WIDTH, ' ');
    std::string line;
    for (std::size_t k = 0; k < strip; ++k) {
        if (!source.next(line))
            throw ReadError(level.file, source.number(),
                            "the map is cut short: the right strip ends after " +
                                std::to_string(k) + " of its " + std::to_string(strip) + " lines");
        lines.push_back(strip_line(line, source.number(), level));
    }
    read_blocks(lines, level);
}

} // namespace sheet
