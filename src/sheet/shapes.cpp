// SPDX-License-Identifier: MIT
#include "sheet/shapes.hpp"

#include <array>
#include <initializer_list>

namespace sheet {
namespace {

constexpr Edge W = Edge::wall;
constexpr Edge O = Edge::open;
constexpr Edge D = Edge::door;
constexpr Edge N = Edge::entry;
constexpr Edge B = Edge::bar;

using Ring = std::initializer_list<Vertex>;

TileShape floor_of(std::initializer_list<Ring> rings) {
    TileShape shape;
    for (const Ring& ring : rings)
        shape.floors.emplace_back(ring);
    return shape;
}

// The rooms are one outline with the corners cut; each side either walled or holding its
// door (or, for tile 11, its entry) in the middle.
TileShape room(Edge top, Edge right, Edge bottom, Edge left, Side secret) {
    TileShape shape = floor_of({{{{2, 0}, W},
                                 {{3, 0}, top},
                                 {{5, 0}, W},
                                 {{6, 0}, W},
                                 {{8, 2}, W},
                                 {{8, 3}, right},
                                 {{8, 5}, W},
                                 {{8, 6}, W},
                                 {{6, 8}, W},
                                 {{5, 8}, bottom},
                                 {{3, 8}, W},
                                 {{2, 8}, W},
                                 {{0, 6}, W},
                                 {{0, 5}, left},
                                 {{0, 3}, W},
                                 {{0, 2}, W}}});
    shape.secret_side = secret;
    return shape;
}

std::array<TileShape, 39> build_shapes() {
    std::array<TileShape, 39> s;
    // Diagonal bends: the walls step one square across for each square down.
    s[1] = floor_of({{{{0, 3}, W},
                      {{1, 3}, W},
                      {{5, 7}, W},
                      {{5, 8}, O},
                      {{3, 8}, W},
                      {{3, 7}, W},
                      {{1, 5}, W},
                      {{0, 5}, O}}});
    s[2] = floor_of({{{{8, 3}, W},
                      {{7, 3}, W},
                      {{3, 7}, W},
                      {{3, 8}, O},
                      {{5, 8}, W},
                      {{5, 7}, W},
                      {{7, 5}, W},
                      {{8, 5}, O}}});
    s[3] = floor_of({{{{3, 0}, W},
                      {{3, 1}, W},
                      {{1, 3}, W},
                      {{0, 3}, O},
                      {{0, 5}, W},
                      {{1, 5}, W},
                      {{5, 1}, W},
                      {{5, 0}, O}}});
    s[4] = floor_of({{{{5, 0}, W},
                      {{5, 1}, W},
                      {{7, 3}, W},
                      {{8, 3}, O},
                      {{8, 5}, W},
                      {{7, 5}, W},
                      {{3, 1}, W},
                      {{3, 0}, O}}});
    // Crossing and junctions.
    s[5] = floor_of({{{{3, 0}, W},
                      {{3, 3}, W},
                      {{0, 3}, O},
                      {{0, 5}, W},
                      {{3, 5}, W},
                      {{3, 8}, O},
                      {{5, 8}, W},
                      {{5, 5}, W},
                      {{8, 5}, O},
                      {{8, 3}, W},
                      {{5, 3}, W},
                      {{5, 0}, O}}});
    s[6] = floor_of({{{{0, 3}, W},
                      {{8, 3}, O},
                      {{8, 5}, W},
                      {{5, 5}, W},
                      {{5, 8}, O},
                      {{3, 8}, W},
                      {{3, 5}, W},
                      {{0, 5}, O}}});
    s[7] = floor_of({{{{3, 0}, W},
                      {{3, 3}, W},
                      {{0, 3}, O},
                      {{0, 5}, W},
                      {{8, 5}, O},
                      {{8, 3}, W},
                      {{5, 3}, W},
                      {{5, 0}, O}}});
    s[8] = room(D, D, D, D, Side::top);
    s[9] = floor_of({{{{0, 3}, W}, {{8, 3}, O}, {{8, 5}, W}, {{0, 5}, O}}});
    s[10] = floor_of({{{{3, 0}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 0}, O}}});
    s[11] = room(N, W, W, W, Side::top);
    s[12] = room(W, W, W, D, Side::left);
    s[13] = room(W, D, W, W, Side::right);
    s[14] = room(W, W, D, W, Side::bottom);
    // Winding passage: a door "DD" across it in row 5, its lower end turning back to the middle.
    s[15] = floor_of({{{{3, 0}, W},
                       {{3, 1}, W},
                       {{2, 2}, W},
                       {{2, 5}, W},
                       {{4, 7}, W},
                       {{3, 8}, O},
                       {{5, 8}, W},
                       {{6, 7}, W},
                       {{4, 5}, W},
                       {{4, 2}, W},
                       {{5, 1}, W},
                       {{5, 0}, O}}});
    s[15].inner_doors = {{{2, 4.5}, {4, 4.5}}};
    s[16] = floor_of({{{{0, 3}, W}, {{8, 3}, O}, {{8, 5}, W}, {{0, 5}, O}}});
    s[16].inner_doors = {{{4.5, 3}, {4.5, 5}}};
    // Tile 17 is all rock.
    // Square corners and junctions.
    s[18] =
        floor_of({{{{3, 0}, W}, {{3, 5}, W}, {{8, 5}, O}, {{8, 3}, W}, {{5, 3}, W}, {{5, 0}, O}}});
    s[19] =
        floor_of({{{{3, 0}, W}, {{3, 3}, W}, {{0, 3}, O}, {{0, 5}, W}, {{5, 5}, W}, {{5, 0}, O}}});
    s[20] =
        floor_of({{{{0, 3}, W}, {{5, 3}, W}, {{5, 8}, O}, {{3, 8}, W}, {{3, 5}, W}, {{0, 5}, O}}});
    s[21] =
        floor_of({{{{8, 3}, W}, {{3, 3}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 5}, W}, {{8, 5}, O}}});
    s[22] = floor_of({{{{3, 0}, W},
                       {{3, 8}, O},
                       {{5, 8}, W},
                       {{5, 5}, W},
                       {{8, 5}, O},
                       {{8, 3}, W},
                       {{5, 3}, W},
                       {{5, 0}, O}}});
    s[23] = floor_of({{{{3, 0}, W},
                       {{3, 3}, W},
                       {{0, 3}, O},
                       {{0, 5}, W},
                       {{3, 5}, W},
                       {{3, 8}, O},
                       {{5, 8}, W},
                       {{5, 0}, O}}});
    // Passages ending at a bar.
    s[24] = floor_of({{{{3, 0}, W}, {{3, 5}, B}, {{5, 5}, W}, {{5, 0}, O}}});
    s[25] = floor_of({{{{3, 8}, W}, {{3, 3}, B}, {{5, 3}, W}, {{5, 8}, O}}});
    // Dead ends.
    s[26] = floor_of({{{{0, 3}, W}, {{6, 3}, W}, {{6, 5}, W}, {{0, 5}, O}}});
    s[27] = floor_of({{{{8, 3}, W}, {{3, 3}, W}, {{3, 5}, W}, {{8, 5}, O}}});
    // Chambers: rounded at one end, on a passage, with four passages.
    s[28] = floor_of({{{{8, 3}, W},
                       {{6, 3}, W},
                       {{4, 1}, W},
                       {{1, 1}, W},
                       {{1, 7}, W},
                       {{4, 7}, W},
                       {{6, 5}, W},
                       {{8, 5}, O}}});
    s[29] = floor_of({{{{0, 3}, W},
                       {{3, 3}, W},
                       {{5, 1}, W},
                       {{8, 1}, W},
                       {{8, 7}, W},
                       {{5, 7}, W},
                       {{3, 5}, W},
                       {{0, 5}, O}}});
    s[30] = floor_of({{{{3, 0}, W},
                       {{3, 2}, W},
                       {{1, 4}, W},
                       {{1, 5}, W},
                       {{3, 7}, W},
                       {{3, 8}, O},
                       {{5, 8}, W},
                       {{5, 7}, W},
                       {{7, 5}, W},
                       {{7, 4}, W},
                       {{5, 2}, W},
                       {{5, 0}, O}}});
    s[31] = floor_of({{{{0, 3}, W},
                       {{1, 3}, W},
                       {{2, 2}, W},
                       {{6, 2}, W},
                       {{7, 3}, W},
                       {{8, 3}, O},
                       {{8, 5}, W},
                       {{7, 5}, W},
                       {{6, 6}, W},
                       {{2, 6}, W},
                       {{1, 5}, W},
                       {{0, 5}, O}}});
    s[32] = floor_of(
        {{{{3, 0}, W}, {{3, 1}, W}, {{2, 2}, W}, {{2, 3}, W}, {{0, 3}, O}, {{0, 5}, W}, {{2, 5}, W},
          {{2, 6}, W}, {{3, 7}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 7}, W}, {{6, 6}, W}, {{6, 5}, W},
          {{8, 5}, O}, {{8, 3}, W}, {{6, 3}, W}, {{6, 2}, W}, {{5, 1}, W}, {{5, 0}, O}}});
    // The passage over a hump and through a dip.
    s[33] = floor_of({{{{0, 3}, W},
                       {{1, 3}, W},
                       {{2, 2}, W},
                       {{6, 2}, W},
                       {{7, 3}, W},
                       {{8, 3}, O},
                       {{8, 5}, W},
                       {{7, 5}, W},
                       {{6, 4}, W},
                       {{5, 3}, W},
                       {{3, 3}, W},
                       {{2, 4}, W},
                       {{1, 5}, W},
                       {{0, 5}, O}}});
    s[34] = floor_of({{{{0, 3}, W},
                       {{1, 3}, W},
                       {{2, 4}, W},
                       {{3, 5}, W},
                       {{5, 5}, W},
                       {{6, 4}, W},
                       {{7, 3}, W},
                       {{8, 3}, O},
                       {{8, 5}, W},
                       {{7, 5}, W},
                       {{6, 6}, W},
                       {{2, 6}, W},
                       {{1, 5}, W},
                       {{0, 5}, O}}});
    s[35] = floor_of({{{{3, 0}, W},
                       {{3, 1}, W},
                       {{1, 3}, W},
                       {{1, 5}, W},
                       {{7, 5}, W},
                       {{7, 3}, W},
                       {{5, 1}, W},
                       {{5, 0}, O}}});
    s[36] = floor_of({{{{5, 8}, W},
                       {{5, 7}, W},
                       {{7, 5}, W},
                       {{7, 3}, W},
                       {{1, 3}, W},
                       {{1, 5}, W},
                       {{3, 7}, W},
                       {{3, 8}, O}}});
    // Water: the squares its waves and letters cover, row by row.
    s[37].water = {{2, 1}, {5, 1}, {5, 2}, {7, 2}, {7, 4}, {6, 4}, {6, 6}, {8, 6}, {8, 7}, {6, 7},
                   {6, 8}, {3, 8}, {3, 7}, {2, 7}, {2, 6}, {1, 6}, {1, 4}, {0, 4}, {0, 2}, {2, 2}};
    // A room: a round chamber with four passages.
    s[38] = floor_of({{{{3, 0}, W},
                       {{3, 1}, W},
                       {{1, 3}, W},
                       {{0, 3}, O},
                       {{0, 5}, W},
                       {{1, 5}, W},
                       {{3, 7}, W},
                       {{3, 8}, O},
                       {{5, 8}, W},
                       {{5, 7}, W},
                       {{7, 5}, W},
                       {{8, 5}, O},
                       {{8, 3}, W},
                       {{7, 3}, W},
                       {{5, 1}, W},
                       {{5, 0}, O}}});
    return s;
}

} // namespace

const TileShape& tile_shape(int tile) {
    static const std::array<TileShape, 39> shapes = build_shapes();
    return shapes[static_cast<std::size_t>(tile)];
}

Side side_of(Point a, Point b) {
    if (a.y == 0 && b.y == 0) return Side::top;
    if (a.y == TILE_SQUARES && b.y == TILE_SQUARES) return Side::bottom;
    if (a.x == 0 && b.x == 0) return Side::left;
    if (a.x == TILE_SQUARES && b.x == TILE_SQUARES) return Side::right;
    return Side::none;
}

} // namespace sheet
