// SPDX-License-Identifier: MIT
// The shape of every tile kind, told once: the outline of its floor, each edge of it a wall,
// a passage's mouth, a door, tile 11's entry or a bar; the doors across its passage; its water;
// and the side whose door its secret mark hides. Coordinates are tile squares: x 0..8 from the
// left, y 0..8 from the top, one square for each character of the art. Every mouth and door in
// a tile's side spans 3..5 of that side, so it meets the neighbour's. Which sides of a kind are
// open, and where its secret mark stands, follow from this.
#pragma once

#include "dlev/tiles.hpp"

#include <span>

namespace dlev {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Segment {
    Point a;
    Point b;
};

// What lies on a floor outline from one vertex to the next.
enum class EdgeKind : char {
    wall,
    open,  // a passage's mouth in the tile's side
    door,  // a door in the tile's side
    entry, // tile 11's passage entry: open, unless its kind is marked secret
    bar,   // the bar "==" that ends a passage
};

enum class Side { none, top, bottom, left, right };

struct Vertex {
    Point at;
    EdgeKind next; // the edge from here to the following vertex (the last closes on the first)
};

struct TileShape {
    std::span<const Vertex> floor;        // one outline; empty for rock and water
    std::span<const Segment> inner_doors; // doors across a passage, inside the tile
    std::span<const Point> water;         // outline of the water, empty for other kinds
    Side secret_side = Side::none;        // the side whose door the kind's mark makes secret
    Point label{4, 4};                    // where a room's number stands
};

constexpr double TILE_SQUARES = 8;
constexpr double OPENING_FROM = 3;
constexpr double OPENING_TO = 5;

// The shape of tile 1..38.
const TileShape& tile_shape(int tile);

// The side of the tile an edge from a to b lies along, or Side::none.
Side side_of(Point a, Point b);

// The tiles whose floor opens at that side (a mouth, a door or tile 11's entry); water and the
// fill tile are closed everywhere.
TileSet open_at(Side side);

} // namespace dlev
