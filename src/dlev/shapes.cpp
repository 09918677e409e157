// SPDX-License-Identifier: MIT
#include "dlev/shapes.hpp"

#include <array>

namespace dlev {
namespace {

// Tile outlines are stored here as constants, and the set of tiles open at each side is derived
// from them, so the two cannot disagree. Each floor is a closed ring of vertices, each naming the
// kind of edge that leads to the next. The rings feed one table indexed by tile number;
// `opening_at` walks that table once per side, and the results are looked up by `Side` value. All
// of it is computed at compile time, and the three functions at the end only read it or repeat its
// side test.
constexpr EdgeKind W = EdgeKind::wall;
constexpr EdgeKind O = EdgeKind::open;
constexpr EdgeKind D = EdgeKind::door;
// Only walls and bars are closed to `opening_at`, so this kind counts as an opening just as a
// mouth or a door does.
constexpr EdgeKind N = EdgeKind::entry;
constexpr EdgeKind B = EdgeKind::bar;

// The rooms are one outline with the corners cut; each side either walled or holding its door
// (or, for tile 11, its entry) in the middle.
constexpr std::array<Vertex, 16> room(EdgeKind top, EdgeKind right, EdgeKind bottom,
                                      EdgeKind left) {
    // The ring runs clockwise from the top left, so the right opening goes down from (8,3) to
    // (8,5), while the left goes up from (0,5) to (0,3). Each argument must stay on the first
    // vertex of its opening, since a vertex describes the edge after it.
    return {{{{2, 0}, W},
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
             {{0, 2}, W}}};
}

// Diagonal bends: the walls step one square across for each square down.
constexpr Vertex FLOOR_1[] = {{{0, 3}, W}, {{1, 3}, W}, {{5, 7}, W}, {{5, 8}, O},
                              {{3, 8}, W}, {{3, 7}, W}, {{1, 5}, W}, {{0, 5}, O}};
// This ring runs anticlockwise, unlike tile 1's. Either direction works, because the side test
// treats both ends of an edge alike.
constexpr Vertex FLOOR_2[] = {{{8, 3}, W}, {{7, 3}, W}, {{3, 7}, W}, {{3, 8}, O},
                              {{5, 8}, W}, {{5, 7}, W}, {{7, 5}, W}, {{8, 5}, O}};
constexpr Vertex FLOOR_3[] = {{{3, 0}, W}, {{3, 1}, W}, {{1, 3}, W}, {{0, 3}, O},
                              {{0, 5}, W}, {{1, 5}, W}, {{5, 1}, W}, {{5, 0}, O}};
constexpr Vertex FLOOR_4[] = {{{5, 0}, W}, {{5, 1}, W}, {{7, 3}, W}, {{8, 3}, O},
                              {{8, 5}, W}, {{7, 5}, W}, {{3, 1}, W}, {{3, 0}, O}};
// Crossing and junctions.
constexpr Vertex FLOOR_5[] = {{{3, 0}, W}, {{3, 3}, W}, {{0, 3}, O}, {{0, 5}, W},
                              {{3, 5}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 5}, W},
                              {{8, 5}, O}, {{8, 3}, W}, {{5, 3}, W}, {{5, 0}, O}};
// The left mouth is the closing edge, from the last vertex (0,5) back to the first (0,3).
constexpr Vertex FLOOR_6[] = {{{0, 3}, W}, {{8, 3}, O}, {{8, 5}, W}, {{5, 5}, W},
                              {{5, 8}, O}, {{3, 8}, W}, {{3, 5}, W}, {{0, 5}, O}};
constexpr Vertex FLOOR_7[] = {{{3, 0}, W}, {{3, 3}, W}, {{0, 3}, O}, {{0, 5}, W},
                              {{8, 5}, O}, {{8, 3}, W}, {{5, 3}, W}, {{5, 0}, O}};
// Straight passages.
constexpr Vertex FLOOR_9[] = {{{0, 3}, W}, {{8, 3}, O}, {{8, 5}, W}, {{0, 5}, O}};
constexpr Vertex FLOOR_10[] = {{{3, 0}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 0}, O}};
// Winding passage: a door "DD" across it in row 5, its lower end turning back to the middle.
constexpr Vertex FLOOR_15[] = {{{3, 0}, W}, {{3, 1}, W}, {{2, 2}, W}, {{2, 5}, W},
                               {{4, 7}, W}, {{3, 8}, O}, {{5, 8}, W}, {{6, 7}, W},
                               {{4, 5}, W}, {{4, 2}, W}, {{5, 1}, W}, {{5, 0}, O}};
// A passage with a door across it.
constexpr Vertex FLOOR_16[] = {{{0, 3}, W}, {{8, 3}, O}, {{8, 5}, W}, {{0, 5}, O}};
// Square corners and junctions.
constexpr Vertex FLOOR_18[] = {{{3, 0}, W}, {{3, 5}, W}, {{8, 5}, O},
                               {{8, 3}, W}, {{5, 3}, W}, {{5, 0}, O}};
constexpr Vertex FLOOR_19[] = {{{3, 0}, W}, {{3, 3}, W}, {{0, 3}, O},
                               {{0, 5}, W}, {{5, 5}, W}, {{5, 0}, O}};
constexpr Vertex FLOOR_20[] = {{{0, 3}, W}, {{5, 3}, W}, {{5, 8}, O},
                               {{3, 8}, W}, {{3, 5}, W}, {{0, 5}, O}};
constexpr Vertex FLOOR_21[] = {{{8, 3}, W}, {{3, 3}, W}, {{3, 8}, O},
                               {{5, 8}, W}, {{5, 5}, W}, {{8, 5}, O}};
constexpr Vertex FLOOR_22[] = {{{3, 0}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 5}, W},
                               {{8, 5}, O}, {{8, 3}, W}, {{5, 3}, W}, {{5, 0}, O}};
constexpr Vertex FLOOR_23[] = {{{3, 0}, W}, {{3, 3}, W}, {{0, 3}, O}, {{0, 5}, W},
                               {{3, 5}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 0}, O}};
// Passages ending at a bar.
constexpr Vertex FLOOR_24[] = {{{3, 0}, W}, {{3, 5}, B}, {{5, 5}, W}, {{5, 0}, O}};
// The bar lies inside the tile at y = 3, from (3,3) to (5,3), so the only opening is the bottom
// mouth.
constexpr Vertex FLOOR_25[] = {{{3, 8}, W}, {{3, 3}, B}, {{5, 3}, W}, {{5, 8}, O}};
// Dead ends.
constexpr Vertex FLOOR_26[] = {{{0, 3}, W}, {{6, 3}, W}, {{6, 5}, W}, {{0, 5}, O}};
constexpr Vertex FLOOR_27[] = {{{8, 3}, W}, {{3, 3}, W}, {{3, 5}, W}, {{8, 5}, O}};
// Chambers: rounded at one end, on a passage, with four passages.
constexpr Vertex FLOOR_28[] = {{{8, 3}, W}, {{6, 3}, W}, {{4, 1}, W}, {{1, 1}, W},
                               {{1, 7}, W}, {{4, 7}, W}, {{6, 5}, W}, {{8, 5}, O}};
// The edge from (8,1) to (8,7) lies along the right side but is a wall, so the tile opens only at
// the left.
constexpr Vertex FLOOR_29[] = {{{0, 3}, W}, {{3, 3}, W}, {{5, 1}, W}, {{8, 1}, W},
                               {{8, 7}, W}, {{5, 7}, W}, {{3, 5}, W}, {{0, 5}, O}};
constexpr Vertex FLOOR_30[] = {{{3, 0}, W}, {{3, 2}, W}, {{1, 4}, W}, {{1, 5}, W},
                               {{3, 7}, W}, {{3, 8}, O}, {{5, 8}, W}, {{5, 7}, W},
                               {{7, 5}, W}, {{7, 4}, W}, {{5, 2}, W}, {{5, 0}, O}};
constexpr Vertex FLOOR_31[] = {{{0, 3}, W}, {{1, 3}, W}, {{2, 2}, W}, {{6, 2}, W},
                               {{7, 3}, W}, {{8, 3}, O}, {{8, 5}, W}, {{7, 5}, W},
                               {{6, 6}, W}, {{2, 6}, W}, {{1, 5}, W}, {{0, 5}, O}};
constexpr Vertex FLOOR_32[] = {{{3, 0}, W}, {{3, 1}, W}, {{2, 2}, W}, {{2, 3}, W}, {{0, 3}, O},
                               {{0, 5}, W}, {{2, 5}, W}, {{2, 6}, W}, {{3, 7}, W}, {{3, 8}, O},
                               {{5, 8}, W}, {{5, 7}, W}, {{6, 6}, W}, {{6, 5}, W}, {{8, 5}, O},
                               {{8, 3}, W}, {{6, 3}, W}, {{6, 2}, W}, {{5, 1}, W}, {{5, 0}, O}};
// The passage over a hump and through a dip.
constexpr Vertex FLOOR_33[] = {{{0, 3}, W}, {{1, 3}, W}, {{2, 2}, W}, {{6, 2}, W}, {{7, 3}, W},
                               {{8, 3}, O}, {{8, 5}, W}, {{7, 5}, W}, {{6, 4}, W}, {{5, 3}, W},
                               {{3, 3}, W}, {{2, 4}, W}, {{1, 5}, W}, {{0, 5}, O}};
// Between x = 3 and x = 5 the floor narrows to one square, from y = 5 to y = 6, but both mouths
// keep the full 3..5 span.
constexpr Vertex FLOOR_34[] = {{{0, 3}, W}, {{1, 3}, W}, {{2, 4}, W}, {{3, 5}, W}, {{5, 5}, W},
                               {{6, 4}, W}, {{7, 3}, W}, {{8, 3}, O}, {{8, 5}, W}, {{7, 5}, W},
                               {{6, 6}, W}, {{2, 6}, W}, {{1, 5}, W}, {{0, 5}, O}};
// Chambers at the end of a passage.
constexpr Vertex FLOOR_35[] = {{{3, 0}, W}, {{3, 1}, W}, {{1, 3}, W}, {{1, 5}, W},
                               {{7, 5}, W}, {{7, 3}, W}, {{5, 1}, W}, {{5, 0}, O}};
constexpr Vertex FLOOR_36[] = {{{5, 8}, W}, {{5, 7}, W}, {{7, 5}, W}, {{7, 3}, W},
                               {{1, 3}, W}, {{1, 5}, W}, {{3, 7}, W}, {{3, 8}, O}};
// A room: a round chamber with four passages.
constexpr Vertex FLOOR_38[] = {{{3, 0}, W}, {{3, 1}, W}, {{1, 3}, W}, {{0, 3}, O},
                               {{0, 5}, W}, {{1, 5}, W}, {{3, 7}, W}, {{3, 8}, O},
                               {{5, 8}, W}, {{5, 7}, W}, {{7, 5}, W}, {{8, 5}, O},
                               {{8, 3}, W}, {{7, 3}, W}, {{5, 1}, W}, {{5, 0}, O}};
constexpr auto FLOOR_8 = room(D, D, D, D);
constexpr auto FLOOR_11 = room(N, W, W, W);
constexpr auto FLOOR_12 = room(W, W, W, D);
constexpr auto FLOOR_13 = room(W, D, W, W);
constexpr auto FLOOR_14 = room(W, W, D, W);

// The passage is shifted to x 2..4 here, so the door has that span rather than 3..5. Row 5 of the
// art covers y 4..5, which puts its middle at 4.5.
constexpr Segment DOOR_15[] = {{{2, 4.5}, {4, 4.5}}};
constexpr Segment DOOR_16[] = {{{4.5, 3}, {4.5, 5}}};

// Water: the squares its waves and letters cover, row by row.
constexpr Point WATER_37[] = {{2, 1}, {5, 1}, {5, 2}, {7, 2}, {7, 4}, {6, 4}, {6, 6},
                              {8, 6}, {8, 7}, {6, 7}, {6, 8}, {3, 8}, {3, 7}, {2, 7},
                              {2, 6}, {1, 6}, {1, 4}, {0, 4}, {0, 2}, {2, 2}};

// Indexed by tile number; tile 17 is all rock. A room kind names the side its secret mark
// takes: tile 8 loses its top door, tile 11 its entry; tile 38 has none.
constexpr TileShape shape(std::span<const Vertex> floor, std::span<const Segment> doors = {},
                          Side secret = Side::none) {
    // The spans only point at the vertex and door arrays, so those must have static storage, as
    // the constants above do.
    return {floor, doors, {}, secret, {4, 4}};
}

// With no floor there are no edges to walk, which leaves water closed at every side.
constexpr TileShape water(std::span<const Point> outline) {
    return {{}, {}, outline, Side::none, {4, 4}};
}

// Position is the only link between a tile and its shape. Entry 0 is an empty filler that lets
// tile numbers index directly, and a row left out would shift every later tile without a compile
// error.
constexpr TileShape SHAPES[TILE_COUNT + 1] = {
    shape({}),
    shape(FLOOR_1),
    shape(FLOOR_2),
    shape(FLOOR_3),
    shape(FLOOR_4),
    shape(FLOOR_5),
    shape(FLOOR_6),
    shape(FLOOR_7),
    shape(FLOOR_8, {}, Side::top),
    shape(FLOOR_9),
    shape(FLOOR_10),
    shape(FLOOR_11, {}, Side::top),
    shape(FLOOR_12, {}, Side::left),
    shape(FLOOR_13, {}, Side::right),
    shape(FLOOR_14, {}, Side::bottom),
    shape(FLOOR_15, DOOR_15),
    shape(FLOOR_16, DOOR_16),
    shape({}),
    shape(FLOOR_18),
    shape(FLOOR_19),
    shape(FLOOR_20),
    shape(FLOOR_21),
    shape(FLOOR_22),
    shape(FLOOR_23),
    shape(FLOOR_24),
    shape(FLOOR_25),
    shape(FLOOR_26),
    shape(FLOOR_27),
    shape(FLOOR_28),
    shape(FLOOR_29),
    shape(FLOOR_30),
    shape(FLOOR_31),
    shape(FLOOR_32),
    shape(FLOOR_33),
    shape(FLOOR_34),
    shape(FLOOR_35),
    shape(FLOOR_36),
    water(WATER_37),
    shape(FLOOR_38),
};

// Both ends must lie on the same side: (8,3) to (8,5) gives right, while the cut corner (6,0) to
// (8,2) gives none. Exact comparison works because the outline coordinates are small whole
// numbers, which a double holds exactly.
constexpr Side side_between(Point a, Point b) {
    if (a.y == 0 && b.y == 0) return Side::top;
    if (a.y == TILE_SQUARES && b.y == TILE_SQUARES) return Side::bottom;
    if (a.x == 0 && b.x == 0) return Side::left;
    if (a.x == TILE_SQUARES && b.x == TILE_SQUARES) return Side::right;
    return Side::none;
}

constexpr TileSet opening_at(Side side) {
    TileSet open = 0;
    for (int tile = 1; tile <= TILE_COUNT; ++tile) {
        const std::span<const Vertex> floor = SHAPES[tile].floor;
        for (std::size_t k = 0; k < floor.size(); ++k) {
            const EdgeKind kind = floor[k].next;
            // Without this test, walls that run along a tile's side, such as the room pieces from
            // (2,0) to (3,0), would count as openings.
            if (kind == W || kind == B) continue;
            // The remainder joins the last vertex to the first. For tile 9, k = 3 pairs (0,5) with
            // (0,3), which is its left mouth.
            if (side_between(floor[k].at, floor[(k + 1) % floor.size()].at) == side)
                open |= tile_bit(tile);
        }
    }
    return open;
}

// The order must follow the enumerators of `Side`, whose values serve as the index; the leading 0
// is the empty set for `Side::none`.
constexpr std::array<TileSet, 5> OPEN = {0, opening_at(Side::top), opening_at(Side::bottom),
                                         opening_at(Side::left), opening_at(Side::right)};

} // namespace

// The number is not checked, so callers must keep it within the table, as `secret_mark` does
// before calling. The reference stays valid for the whole run.
const TileShape& tile_shape(int tile) {
    return SHAPES[tile];
}

Side side_of(Point a, Point b) {
    return side_between(a, b);
}

// A side with a secret door still counts as open: tile 8 is in the top set although its mark hides
// that door.
TileSet open_at(Side side) {
    return OPEN[static_cast<std::size_t>(side)];
}

} // namespace dlev
