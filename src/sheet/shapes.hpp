// SPDX-License-Identifier: MIT
// The shape of every tile kind, entered once beside the tile art: the outlines of its floor,
// each edge tagged as wall, passage mouth, door, tile 11's entry or bar; the doors across its
// passage; its water. Coordinates are tile squares: x 0..8 from the left, y 0..8 from the top,
// one square for each character of the art. Every mouth and door in a tile's side spans 3..5
// of that side, so it meets the neighbour's.
#pragma once

#include <vector>

namespace sheet {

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
enum class Edge : char {
    wall,
    open,  // a passage's mouth in the tile's side
    door,  // a door in the tile's side
    entry, // tile 11's passage entry: open, unless its kind is marked secret
    bar,   // the bar "==" that ends a passage
};

enum class Side { none, top, bottom, left, right };

struct Vertex {
    Point at;
    Edge next; // the edge from here to the following vertex (the last closes on the first)
};

struct TileShape {
    std::vector<std::vector<Vertex>> floors;
    std::vector<Segment> inner_doors; // doors across a passage, inside the tile
    std::vector<Point> water;         // outline of the water, empty for other kinds
    Side secret_side = Side::none;    // the side whose door the kind's mark makes secret
    Point label{4, 4};                // where a room's number stands
};

constexpr double TILE_SQUARES = 8;
constexpr double OPENING_FROM = 3;
constexpr double OPENING_TO = 5;

// The shape of tile 1..38.
const TileShape& tile_shape(int tile);

// The side of the tile an edge from a to b lies along, or Side::none.
Side side_of(Point a, Point b);

} // namespace sheet
