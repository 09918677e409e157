// SPDX-License-Identifier: MIT
// The map in squares, as the joins are planned on it: rock a join may be cut through, a
// region's floor, squares a slanting wall cuts across, water, and the first map row, which stays
// rock. A join's middle line runs from corner to corner of the squares (lattice points, (0, 0)
// the map's top left), two squares wide. A doorway is a lattice point on a region's straight
// wall with two squares of its floor behind it and two of rock in front, off every bar. Where
// no join through the rock reaches a region, the joins wade: the same map with its water taken
// as rock.
#pragma once

#include "sheet/plan/regions.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace sheet {

enum class Ground : std::uint8_t { rock, floor, cut, water, kept };

// The four ways across the map; north is the map's top.
enum class Way : std::uint8_t { north, east, south, west };
constexpr std::array<Way, 4> WAYS = {Way::north, Way::east, Way::south, Way::west};

struct Lattice {
    int x = 0;
    int y = 0;
    bool operator==(const Lattice&) const = default;
};

constexpr int dx_of(Way way) {
    return way == Way::east ? 1 : way == Way::west ? -1 : 0;
}
constexpr int dy_of(Way way) {
    return way == Way::south ? 1 : way == Way::north ? -1 : 0;
}
constexpr Way opposite(Way way) {
    return static_cast<Way>((static_cast<int>(way) + 2) % 4);
}
constexpr bool crosswise(Way a, Way b) {
    return (static_cast<int>(a) + static_cast<int>(b)) % 2 == 1;
}
constexpr Lattice moved(Lattice p, Way way, int by = 1) {
    return {p.x + dx_of(way) * by, p.y + dy_of(way) * by};
}

// The sides of the squares that bars run along, unit by unit.
struct BarSides {
    int width = 0;            // squares
    std::vector<bool> across; // the side from (x, y) to (x + 1, y)
    std::vector<bool> down;   // the side from (x, y) to (x, y + 1)
    bool on_across(int x, int y) const { return across[static_cast<std::size_t>(y * width + x)]; }
    bool on_down(int x, int y) const { return down[static_cast<std::size_t>(y * (width + 1) + x)]; }
};

struct Terrain {
    int width = 0; // squares
    int height = 0;
    bool wading = false;             // water is cut through as rock is
    std::vector<Ground> ground;      // by square, row by row
    std::vector<int> region;         // the region of a floor square, -1 elsewhere
    std::vector<int> doorway_region; // by lattice point and way, see doorway()
    std::vector<bool> free_points;   // by lattice point, see free()
    std::vector<int> area;           // floor squares of each region
    // Each region's doorways: the point and the way it faces.
    std::vector<std::vector<std::pair<Lattice, Way>>> doorways;
    BarSides bars;

    // The square whose top left corner is (x, y); outside the map it is kept.
    Ground at(int x, int y) const;
    int region_at(int x, int y) const;
    // True when a join may take the square: rock, or water where the terrain wades.
    bool cuttable(int x, int y) const;
    // True when a bar runs along the side of the square (x, y) that lies the way given.
    bool barred(int x, int y, Way side) const;
    // True when a join may take the four squares around the point.
    bool free(Lattice p) const;
    // The region whose doorway the point is, its rock lying the way given, or -1.
    int doorway(Lattice p, Way facing) const;
};

// A straight wall between two regions' floors with nothing between them: a join of no length,
// only a doorway, from one region to the region that lies the way it faces.
struct SharedWall {
    Lattice at;
    Way facing;
    int from;
    int to;
};

Terrain make_terrain(const LevelMap& map, const Regions& regions, bool wading = false);
std::vector<SharedWall> shared_walls(const Terrain& terrain);

// The squares of a join around a lattice point: top left, top right, bottom left, bottom
// right.
std::array<Lattice, 4> squares_around(Lattice p);

} // namespace sheet
