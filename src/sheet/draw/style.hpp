// SPDX-License-Identifier: MIT
// How the sheets look, in one place: colours, line widths in map squares, fonts. The colours
// are kept apart from each other on purpose: a floor is never mistaken for rock, nor a door or
// a room number for a wall, in any picture the program makes. The map comes in styles, each a
// value holding every colour and width that differs between them, so the drawing reads a style
// and never asks which one it has.
#pragma once

#include <string_view>

namespace sheet::style {

struct Colour {
    double r, g, b;
    double a = 1; // 0: nothing is drawn
};

constexpr Colour PAPER{1.0, 1.0, 1.0};
constexpr Colour ROCK{0.70, 0.68, 0.64};
constexpr Colour FLOOR{1.0, 1.0, 1.0};
constexpr Colour GRID{0.80, 0.85, 0.90};
constexpr Colour INK{0.10, 0.10, 0.12};
constexpr Colour DOOR_FILL{0.86, 0.66, 0.40};
constexpr Colour DOOR_EDGE{0.42, 0.26, 0.10};
constexpr Colour SECRET{0.80, 0.10, 0.10};
constexpr Colour WATER{0.42, 0.63, 0.85};
constexpr Colour WAVES{0.74, 0.85, 0.95};
constexpr Colour LABEL{0.55, 0.12, 0.12};
constexpr Colour MUTED{0.35, 0.35, 0.38}; // secondary text on the pages
constexpr Colour NONE{0, 0, 0, 0};
constexpr Colour JOIN_FILL{0.86, 0.81, 0.95}; // the suggested passages' floor

// Widths and sizes in map squares.
constexpr double WALL_WIDTH = 0.25;
constexpr double GRID_WIDTH = 0.05;
constexpr double FRAME_WIDTH = 0.08;
constexpr double DOOR_THICKNESS = 0.5;
constexpr double DOOR_EDGE_WIDTH = 0.08;
constexpr double BAR_WIDTH = 0.2;
constexpr double BAR_GAP = 0.46;     // between the two strokes of "=="
constexpr double BAR_OVERHANG = 0.3; // beyond the passage's walls
constexpr double WATER_ROUNDING = 0.5;
constexpr double WAVE_WIDTH = 0.09;
constexpr double NUMBER_SIZE = 2.2; // height of a room's number
constexpr double SECRET_MARK_SIZE = 1.5;
constexpr double STAIRS_WIDTH = 2.0;
constexpr double STAIRS_HEIGHT = 1.1;
constexpr double STAIRS_BELOW = 2.2; // from the number's centre to the stairs' centre
constexpr double STAIRS_LINE = 0.1;
constexpr int STAIRS_TREADS = 5;
constexpr double HATCH_SPACING = 0.4; // between two strokes of the rock's hatching
constexpr double HATCH_WIDTH = 0.07;

constexpr const char* FONT = "DejaVu Sans";
constexpr const char* FONT_BOLD = "DejaVu Sans Bold";

} // namespace sheet::style

namespace sheet {

// One look of the map and its picture.
struct Style {
    const char* name;
    style::Colour paper; // around the map: title, legend, margins
    style::Colour rock;
    style::Colour floor;
    style::Colour floor_grid;
    style::Colour rock_grid; // NONE keeps the grid to the floor
    style::Colour wall;      // walls, bars and the map's frame
    double wall_width;
    style::Colour hatch; // strokes across the rock along the walls
    double hatch_depth;  // how far they reach into the rock, in squares; 0 for none
    style::Colour door_fill;
    style::Colour door_edge;
    style::Colour secret; // a secret door's stretch of wall and its "S"
    style::Colour water;
    style::Colour waves;
    style::Colour label;     // room numbers and stairs
    style::Colour text;      // the title and the legend's names
    style::Colour muted;     // the subtitle
    style::Colour join_fill; // the suggested passages' floor
};

// grey: today's sheet, rock in grey. blue: the classic dungeon map, white paper with a blue grid
// over all of it and the rock hatched along the walls. ink: the least toner, white rock and a
// light grid on the floor only.
inline constexpr Style STYLES[] = {
    {.name = "grey",
     .paper = style::PAPER,
     .rock = style::ROCK,
     .floor = style::FLOOR,
     .floor_grid = style::GRID,
     .rock_grid = style::NONE,
     .wall = style::INK,
     .wall_width = style::WALL_WIDTH,
     .hatch = style::NONE,
     .hatch_depth = 0,
     .door_fill = style::DOOR_FILL,
     .door_edge = style::DOOR_EDGE,
     .secret = style::SECRET,
     .water = style::WATER,
     .waves = style::WAVES,
     .label = style::LABEL,
     .text = style::INK,
     .muted = style::MUTED,
     .join_fill = style::JOIN_FILL},
    {.name = "blue",
     .paper = style::PAPER,
     .rock = style::PAPER,
     .floor = style::FLOOR,
     .floor_grid = {0.55, 0.72, 0.92},
     .rock_grid = {0.55, 0.72, 0.92},
     .wall = {0, 0, 0},
     .wall_width = style::WALL_WIDTH,
     .hatch = {0.15, 0.15, 0.15},
     .hatch_depth = 1.2,
     .door_fill = style::PAPER,
     .door_edge = {0, 0, 0},
     .secret = {0.05, 0.25, 0.65},
     .water = {0.80, 0.89, 0.98},
     .waves = {0.30, 0.52, 0.85},
     .label = {0.05, 0.25, 0.65},
     .text = {0, 0, 0},
     .muted = style::MUTED,
     .join_fill = style::JOIN_FILL},
    {.name = "ink",
     .paper = style::PAPER,
     .rock = style::PAPER,
     .floor = style::FLOOR,
     .floor_grid = {0.88, 0.88, 0.88},
     .rock_grid = style::NONE,
     .wall = {0, 0, 0},
     .wall_width = 0.15,
     .hatch = style::NONE,
     .hatch_depth = 0,
     .door_fill = style::PAPER,
     .door_edge = {0, 0, 0},
     .secret = {0, 0, 0},
     .water = style::PAPER,
     .waves = {0.55, 0.55, 0.55},
     .label = {0, 0, 0},
     .text = {0, 0, 0},
     .muted = {0.45, 0.45, 0.45},
     .join_fill = style::PAPER},
};

inline constexpr const Style& DEFAULT_STYLE = STYLES[0];

// The style of that name, or nullptr.
constexpr const Style* style_named(std::string_view name) {
    for (const Style& style : STYLES)
        if (name == style.name) return &style;
    return nullptr;
}

} // namespace sheet
