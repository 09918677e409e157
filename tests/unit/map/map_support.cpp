// SPDX-License-Identifier: MIT
#include "map_support.hpp"

#include "support/map_text.hpp"

#include "dlev/layout.hpp"
#include "map/compat.hpp"
#include "map/generator.hpp"
#include "map/printout.hpp"
#include "platform/random.hpp"

#include <algorithm>
#include <cctype>

namespace map_support {

// Gives the map tests their fixture and a second opinion on the generator's work. Tile sets are
// bit sets, built by tiles() and read through has() and members(). passing_by_lists and barred_at
// work out what may stand in a cell by scanning the lists and bars, and map_faults applies them to
// a whole grid. read_map goes the other way and recognises tiles in printed text by comparing each
// cell with the original art. The fixture resets the map state before each test, after the base
// setup has run.
void MapTest::SetUp() {
    Sandbox::SetUp();
    map::reset();
}

// Repeated numbers merge into one bit, and an empty list gives 0.
map::TileSet tiles(std::initializer_list<int> numbers) {
    map::TileSet set = 0;
    for (int n : numbers)
        set |= map::tile_bit(n);
    return set;
}

// The range is tested before the bit is formed, so list slots such as 99 or 0 may be passed in and
// count as absent.
bool has(map::TileSet set, long tile) {
    return tile >= 1 && tile <= map::TILE_COUNT && (set & map::tile_bit(static_cast<int>(tile)));
}

// Members come out in ascending order.
std::vector<int> members(map::TileSet set) {
    std::vector<int> out;
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile)
        if (has(set, tile)) out.push_back(tile);
    return out;
}

// A plain scan of the slots, independent of the admitting sets and the restore tests it helps to
// check.
bool listed(const map::CompatList& list, long tile) {
    for (auto slot : list)
        if (slot == tile) return true;
    return false;
}

const map::TileSet OPEN_TOP = dlev::open_at(dlev::Side::top);
const map::TileSet OPEN_BOTTOM = dlev::open_at(dlev::Side::bottom);
const map::TileSet OPEN_LEFT = dlev::open_at(dlev::Side::left);
const map::TileSet OPEN_RIGHT = dlev::open_at(dlev::Side::right);
const map::TileSet ROOM_TILES = tiles({8, 11, 12, 13, 14, 38});

// The art a tile shows now; initial_row gives the art as first stored, whatever has been drawn
// over it since.
std::string shown_row(int tile, int row) {
    return std::string(map::T[tile][row], map::ART_WIDTH);
}

std::string initial_row(int tile, int row) {
    return std::string(
        map::initial_store()[static_cast<std::size_t>(map::store_row(tile, row))].data(),
        map::ART_WIDTH);
}

namespace {

// A secret mark may stand where a room kind's door or entry is drawn.
bool may_be_secret(int tile, int row, int pos) {
    std::optional<dlev::SecretMark> mark = dlev::secret_mark(tile);
    return mark &&
           ((row == mark->row1 && pos == mark->pos1) || (row == mark->row2 && pos == mark->pos2));
}

// Compares the 8 by 8 cell with the tile's original art. Two differences are allowed: blanks or
// digits in a room's number field, and an S where a secret mark may stand.
bool shows(int tile, const std::vector<std::string>& cell) {
    bool room = has(ROOM_TILES, tile);
    for (int row = 1; row <= 8; ++row) {
        std::string art = initial_row(tile, row);
        for (int pos = 1; pos <= 8; ++pos) {
            char seen = cell[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(pos - 1)];
            char drawn = art[static_cast<std::size_t>(pos - 1)];
            if (seen == drawn) continue;
            if (room && row == 4 && pos >= 4 && pos <= 6 && (seen == ' ' || std::isdigit(seen)))
                continue;
            if (seen == 'S' && may_be_secret(tile, row, pos)) continue;
            return false;
        }
    }
    return true;
}

} // namespace

ReadMap read_map(const std::string& bytes, int size) {
    ReadMap map;
    std::vector<std::string> lines = testing_support::crlf_lines(bytes, &map.fault);
    if (!map.fault.empty()) return map;
    // Each map row prints as 8 lines. Size 8 gives strips of 64 lines, so 129 lines in all with
    // the cut line at index 64.
    std::size_t strip_lines = static_cast<std::size_t>(8 * size);
    // Has to come before the cut line is read, as a short text would be indexed past its end.
    if (lines.size() != 2 * strip_lines + 1) {
        map.fault = "line count " + std::to_string(lines.size());
        return map;
    }
    if (lines[strip_lines] != dlev::CUT_LINE) {
        map.fault = "cut line is \"" + lines[strip_lines] + "\"";
        return map;
    }
    testing_support::MapText text = testing_support::read_map_text(lines);
    if (!text.fault.empty()) {
        map.fault = text.fault;
        return map;
    }
    // One extra row and column let cells be addressed from 1; row 0 and column 0 stay unused.
    map.tiles.assign(static_cast<std::size_t>(size + 1), std::vector<int>(19, 0));
    map.numbers.assign(static_cast<std::size_t>(size + 1), std::vector<std::string>(19));
    for (int r = 1; r <= size; ++r) {
        for (int c = 1; c <= 18; ++c) {
            const std::vector<std::string>& cell = text.at(r, c);
            int found = 0;
            for (int tile = 1; tile <= map::TILE_COUNT; ++tile) {
                if (!shows(tile, cell)) continue;
                // The first match is kept and a second turns it into -1, which further matches
                // leave alone. Both no match and several end up as 0.
                found = found == 0 ? tile : -1;
            }
            if (found < 0) found = 0;
            map.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = found;
            if (has(ROOM_TILES, found)) {
                // Row 4, positions 4 to 6, counted from 0 here; trailing blanks are cut, so a room
                // without a number gives an empty field.
                std::string field = cell[3].substr(3, 3);
                while (!field.empty() && field.back() == ' ')
                    field.pop_back();
                map.numbers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = field;
            }
        }
    }
    // Speaks for the layout only: cells that were not recognised hold 0 and do not clear it.
    map.well_formed = true;
    return map;
}

// The last row depends on size: tile 25, open at the bottom, is barred in row 8 of a size 8 map
// but not in row 7.
bool barred_at(int tile, int row, int col, int size) {
    auto in = [tile](const auto& bar) {
        return std::find(bar.begin(), bar.end(), tile) != bar.end();
    };
    return (col == 1 && in(map::DATAfirstcol)) || (row == size && in(map::DATAlastrow)) ||
           (col == 18 && in(map::DATAlastcol));
}

// A result of 0 means a dead end, where no tile fits both neighbours and the place.
map::TileSet passing_by_lists(int above, int left, int row, int col, int size) {
    map::TileSet pass = 0;
    for (int tile = 1; tile <= map::TILE_COUNT; ++tile)
        if (listed(map::top_list(tile), above) && listed(map::left_list(tile), left) &&
            !barred_at(tile, row, col, size))
            pass |= map::tile_bit(tile);
    return pass;
}

// Returns one line per fault, empty for a sound grid. Accepted dead ends are added to mends, which
// is not reset here, so the caller must start it at 0.
std::string map_faults(TileAt tile_at, int size, int& mends) {
    std::string faults;
    auto fault = [&faults](int r, int c, const std::string& what) {
        faults += "(" + std::to_string(r) + "," + std::to_string(c) + ") " + what + "\n";
    };
    for (int c = 1; c <= 18; ++c)
        if (tile_at(1, c) != map::FILL_TILE) fault(1, c, "not the fill tile");
    for (int r = 1; r <= size; ++r)
        if (tile_at(r, 0) != map::FILL_TILE) fault(r, 0, "not the fill tile");
    for (int r = 2; r <= size; ++r) {
        for (int c = 1; c <= 18; ++c) {
            int tile = tile_at(r, c);
            int above = tile_at(r - 1, c);
            int left = tile_at(r, c - 1);
            if (tile < 1 || tile > map::TILE_COUNT) {
                fault(r, c, "holds " + std::to_string(tile));
                continue;
            }
            if (has(passing_by_lists(above, left, r, c, size), tile)) continue;
            bool agrees = has(OPEN_TOP, tile) == has(OPEN_BOTTOM, above) &&
                          has(OPEN_LEFT, tile) == has(OPEN_RIGHT, left);
            // A tile outside the lists is accepted only in the last cell, when nothing passes
            // there, its sides agree and no bar applies: 24 under 10 and right of 11, for example.
            if (r == size && c == 18 && passing_by_lists(above, left, r, c, size) == 0 && agrees &&
                !barred_at(tile, r, c, size)) {
                ++mends;
                continue;
            }
            fault(r, c,
                  std::to_string(tile) + " under " + std::to_string(above) + " right of " +
                      std::to_string(left));
        }
    }
    return faults;
}

// Tries seeds from 1 upward, so value must be one that roll(n) can give, or the search finds no
// end.
std::uint32_t seed_rolling(long long n, long long value) {
    for (std::uint32_t seed = 1;; ++seed) {
        platform::seed_random(seed);
        if (platform::roll(n) == value) {
            // The trial used up the roll; seeding again makes the caller's next roll(n) give
            // value.
            platform::seed_random(seed);
            return seed;
        }
    }
}

} // namespace map_support
