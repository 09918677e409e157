// SPDX-License-Identifier: MIT
#include "sheet/plan/regions.hpp"

#include "dlev/shapes.hpp"

namespace sheet {
namespace {

using dlev::Side;

// Groups floor cells by flood fill: two neighbours belong together only when both tiles open onto
// the side they share, which opens tests against the bit mask for that side. find_regions scans
// the cells in storage order and starts a fill at each floor cell not yet claimed, so the numbers
// follow reading order.
bool opens(int tile, Side side) {
    return (dlev::open_at(side) & dlev::tile_bit(tile)) != 0;
}

} // namespace

Regions find_regions(const LevelMap& map) {
    Regions regions;
    regions.of_cell.assign(map.cells.size(), -1);
    const struct {
        int dr, dc;
        Side mine, theirs;
    } steps[] = {{-1, 0, Side::top, Side::bottom},
                 {1, 0, Side::bottom, Side::top},
                 {0, -1, Side::left, Side::right},
                 {0, 1, Side::right, Side::left}};
    std::vector<std::size_t> todo;
    for (std::size_t first = 0; first < map.cells.size(); ++first) {
        if (regions.of_cell[first] != -1 || dlev::tile_shape(map.cells[first].tile).floor.empty())
            continue;
        const int id = regions.count++;
        regions.of_cell[first] = id;
        todo.push_back(first);
        while (!todo.empty()) {
            const std::size_t at = todo.back();
            todo.pop_back();
            // Turns a storage index back into a row and column from 1: with 18 columns, index 20
            // is row 2, column 3.
            const int r = static_cast<int>(at) / MAP_COLS + 1;
            const int c = static_cast<int>(at) % MAP_COLS + 1;
            for (const auto& step : steps) {
                const int nr = r + step.dr;
                const int nc = c + step.dc;
                if (nr < 1 || nr > map.rows || nc < 1 || nc > MAP_COLS) continue;
                const auto next = static_cast<std::size_t>((nr - 1) * MAP_COLS + (nc - 1));
                if (regions.of_cell[next] != -1) continue;
                if (!opens(map.at(r, c).tile, step.mine) ||
                    !opens(map.at(nr, nc).tile, step.theirs))
                    continue;
                regions.of_cell[next] = id;
                todo.push_back(next);
            }
        }
    }
    return regions;
}

} // namespace sheet
