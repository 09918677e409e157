// SPDX-License-Identifier: MIT
// A disk run of each map size through the real program: DLEV1.MOD opens with the map, which reads
// back cell by cell into tiles that fit, with the rooms numbered in printing order. The tiles,
// their lists and the edge bars come from the reference listing of the tile set, so the check
// stands apart from the program's own tables.
#include "harness.hpp"
#include "support/map_text.hpp"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string ENTER(e2e::ENTER);
constexpr const char* CUT_LINE =
    "*****************************CUT HERE****************************";
constexpr int TILES = 38;
constexpr int FILL = 17;
const std::set<int> ROOMS = {8, 11, 12, 13, 14, 38};

struct Tile {
    std::array<std::string, 8> art;
    std::set<int> top, left; // tiles that may stand above, to the left
    bool open_top = false, open_bottom = false, open_left = false, open_right = false;
};

struct TileSet {
    std::array<Tile, TILES + 1> tiles; // by number; 0 unused
    std::set<int> first_col, last_row, last_col;

    bool barred(int tile, int row, int col, int size) const {
        return (col == 1 && first_col.count(tile)) || (row == size && last_row.count(tile)) ||
               (col == 18 && last_col.count(tile));
    }
    bool passes(int tile, int above, int left, int row, int col, int size) const {
        const Tile& t = tiles[static_cast<std::size_t>(tile)];
        return t.top.count(above) && t.left.count(left) && !barred(tile, row, col, size);
    }
};

std::set<int> numbers_of(std::istringstream& words) {
    std::set<int> out;
    for (int n; words >> n;)
        out.insert(n);
    return out;
}

// Reads the listing: per tile its eight art rows in quotes, "top ..." and "left ..."; then the
// three bars. The open edges follow from the art by how sides are drawn.
TileSet load_tile_set() {
    TileSet set;
    std::ifstream in(e2e::source_dir() / "tests" / "fixtures" / "map" / "tile_set.txt");
    int tile = 0;
    int row = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "tile") {
            words >> tile;
            row = 0;
        } else if (!line.empty() && line.find('"') != std::string::npos) {
            set.tiles[static_cast<std::size_t>(tile)].art[static_cast<std::size_t>(row++)] =
                line.substr(line.find('"') + 1, 8);
        } else if (word == "top") {
            set.tiles[static_cast<std::size_t>(tile)].top = numbers_of(words);
        } else if (word == "left") {
            set.tiles[static_cast<std::size_t>(tile)].left = numbers_of(words);
        } else if (word == "DATAfirstcol") {
            set.first_col = numbers_of(words);
        } else if (word == "DATAlastrow") {
            set.last_row = numbers_of(words);
        } else if (word == "DATAlastcol") {
            set.last_col = numbers_of(words);
        }
    }
    for (Tile& t : set.tiles) {
        if (t.art[0].empty()) continue;
        auto side = [&t](std::size_t pos) {
            return (t.art[2][pos] == '_' && t.art[4][pos] == '_') ||
                   (t.art[3][pos] == 'D' && t.art[4][pos] == 'D');
        };
        std::string top = t.art[0].substr(3, 2);
        std::string bottom = t.art[7].substr(3, 2);
        t.open_top = top == "||" || top == "DD";
        t.open_bottom = bottom == "||" || bottom == "DD" || t.art[7].substr(3, 3) == "/ /";
        t.open_left = side(0);
        t.open_right = side(7);
    }
    return set;
}

// A room cell may show its number in positions 4 to 6 of row 4, and an "S" where its door is.
bool cell_shows(const Tile& tile, int number, const std::vector<std::string>& cell) {
    for (std::size_t row = 0; row < 8; ++row) {
        for (std::size_t pos = 0; pos < 8; ++pos) {
            char seen = cell[row][pos];
            char drawn = tile.art[row][pos];
            if (seen == drawn) continue;
            bool room = ROOMS.count(number) != 0;
            if (room && row == 3 && pos >= 3 && pos <= 5) continue;
            if (room && seen == 'S' && (drawn == 'D' || (number == 11 && drawn == '|' && row == 0)))
                continue;
            return false;
        }
    }
    return true;
}

struct Checked {
    std::string faults;
    int rooms = 0;
    int mends = 0;
};

// Reads the map at the start of the module file and checks it cell by cell. Where the cells
// stand is worked out here, apart from the programs' own layout, so that the file is held
// against a reading of its own.
Checked check_map(const std::string& bytes, int size, const TileSet& set) {
    Checked out;
    std::vector<std::string> lines = testing_support::crlf_lines(bytes);
    if (!lines.empty() && !bytes.ends_with("\r\n")) lines.pop_back(); // a line cut short
    const std::size_t map_lines = static_cast<std::size_t>(16 * size + 1);
    if (lines.size() < map_lines) {
        out.faults = "the map ends after " + std::to_string(lines.size()) + " lines";
        return out;
    }
    const std::size_t strip = static_cast<std::size_t>(8 * size);
    if (lines[strip] != CUT_LINE) out.faults += "no cut line after the left strip\n";
    for (std::size_t at = 0; at < map_lines; ++at)
        if (at != strip && lines[at].size() != 72)
            out.faults += "line " + std::to_string(at + 1) + " is not 72 wide\n";
    if (!out.faults.empty()) return out;

    std::vector<std::vector<int>> grid(static_cast<std::size_t>(size + 1),
                                       std::vector<int>(19, FILL));
    std::vector<std::vector<std::string>> numbers(static_cast<std::size_t>(size + 1),
                                                  std::vector<std::string>(19));
    for (int r = 1; r <= size; ++r) {
        for (int c = 1; c <= 18; ++c) {
            std::size_t first = (c <= 9 ? 0 : strip + 1) + static_cast<std::size_t>(8 * (r - 1));
            std::vector<std::string> cell;
            for (std::size_t a = 0; a < 8; ++a)
                cell.push_back(
                    lines[first + a].substr(static_cast<std::size_t>(8 * ((c - 1) % 9)), 8));
            std::vector<int> found;
            for (int n = 1; n <= TILES; ++n)
                if (cell_shows(set.tiles[static_cast<std::size_t>(n)], n, cell)) found.push_back(n);
            std::string where = "(" + std::to_string(r) + "," + std::to_string(c) + ") ";
            if (found.size() != 1) {
                out.faults += where + "shows " + std::to_string(found.size()) + " tiles\n";
                continue;
            }
            grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = found[0];
            if (ROOMS.count(found[0])) {
                std::string field = cell[3].substr(3, 3);
                while (!field.empty() && field.back() == ' ')
                    field.pop_back();
                numbers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = field;
            }
        }
    }
    if (!out.faults.empty()) return out;

    for (int c = 1; c <= 18; ++c)
        if (grid[1][static_cast<std::size_t>(c)] != FILL) out.faults += "row 1 is not blank\n";
    for (int r = 2; r <= size; ++r) {
        for (int c = 1; c <= 18; ++c) {
            int tile = grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            int above = grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)];
            int left =
                c == 1 ? FILL : grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)];
            out.rooms += ROOMS.count(tile) != 0;
            if (set.passes(tile, above, left, r, c, size)) continue;
            // The last cell may have had no tile that passes; it then holds one that fits as drawn.
            bool none_passes = true;
            for (int n = 1; n <= TILES; ++n)
                none_passes = none_passes && !set.passes(n, above, left, r, c, size);
            const Tile& t = set.tiles[static_cast<std::size_t>(tile)];
            bool agrees = t.open_top == set.tiles[static_cast<std::size_t>(above)].open_bottom &&
                          t.open_left == set.tiles[static_cast<std::size_t>(left)].open_right &&
                          !set.barred(tile, r, c, size);
            if (r == size && c == 18 && none_passes && agrees) {
                ++out.mends;
                continue;
            }
            out.faults += "(" + std::to_string(r) + "," + std::to_string(c) + ") " +
                          std::to_string(tile) + " does not fit\n";
        }
    }
    int next = 1;
    for (int first : {1, 10})
        for (int r = 1; r <= size; ++r)
            for (int c = first; c < first + 9; ++c)
                if (ROOMS.count(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) &&
                    numbers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] !=
                        std::to_string(next++))
                    out.faults += "room " + std::to_string(next - 1) + " out of order\n";
    return out;
}

// Runs one dungeon level with disk output and the map size chosen by size_key; true once the
// program has ended.
bool run_disk_level(e2e::Terminal& term, const std::string& size_key) {
    auto menu_drawn = [&] { return term.shows("5=print to disk"); };
    if (!term.wait_until([&] { return menu_drawn() || !term.screen_text().empty(); })) return false;
    // A screen before the menu (the title) ends with a key the menu drops.
    if (!menu_drawn()) term.send(" ");
    if (!term.wait_until(menu_drawn)) return false;
    term.send(size_key + "56");
    if (!term.wait_for_text("How many levels to this dungeon-")) return false;
    term.send("1" + ENTER);
    if (!term.wait_until([&] { return term.row_text(5) == "    Dungeon level-1"; })) return false;
    term.send("7" + ENTER);
    return term.wait_exit();
}

TEST(Map, DiskRunOfEachSizeWritesAMapThatFitsCellByCell) {
    TileSet set = load_tile_set();
    ASSERT_EQ(set.tiles[37].art[2], "W ^^^^^ ") << "reference listing not read";
    struct Size {
        const char* key;
        int rows;
    };
    for (Size size : {Size{"1", 8}, Size{"2", 16}, Size{"3", 24}}) {
        SCOPED_TRACE("size " + std::to_string(size.rows));
        e2e::Scratch dir;
        dir.copy_tables();
        e2e::Terminal term(dir.path());
        ASSERT_TRUE(run_disk_level(term, size.key)) << term.dump();
        EXPECT_EQ(term.exit_code(), 1);

        Checked map = check_map(dir.read("DLEV1.MOD"), size.rows, set);
        EXPECT_EQ(map.faults, "");
        EXPECT_GT(map.rooms, 0);
        EXPECT_LE(map.mends, 1);
        // The status line is rewritten for every draw, but only changes reach the terminal.
        EXPECT_LT(term.bytes_written(), 24u * 1024u) << map.rooms << " rooms";
    }
}

} // namespace
