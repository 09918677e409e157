// SPDX-License-Identifier: MIT
// The map picture: the whole level as a dungeon map (rock, floor with its grid, walls, doors,
// bars, water, room numbers, stairs) under its title, its scale bar and north mark, and over a
// legend of the symbols it shows. One drawing routine serves every surface: the SVG, the PNG,
// the PDF's map page and the tabletop map's image differ only in the surface and the layout
// they are drawn with, and every one of them in any style.
#pragma once

#include "sheet/draw/scale.hpp"
#include "sheet/draw/style.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <cairo.h>
#include <string>
#include <vector>

namespace sheet {

// A picture made with --grid PIXELS: the map begins this many squares from the left and from
// the top, and the picture is the map plus these squares around it.
constexpr int PICTURE_MARGIN = 1;
constexpr int TITLE_BAND = 4;
constexpr int LEGEND_BAND = 4;

enum class Symbol { floor, room, door, secret_door, bar, water, stairs, suggested, entrance };

// The symbols the plan shows, in the legend's order.
std::vector<Symbol> legend_symbols(const Plan& plan);
const char* symbol_name(Symbol symbol);

struct LegendPlace {
    Symbol symbol;
    Point at; // top left of its sample
};

// How a picture is drawn: its style and how far a square is.
struct Look {
    Style style = DEFAULT_STYLE;
    Scale scale;
};

struct PictureLayout {
    Look look;
    double width = 0; // the whole picture, in the surface's units
    double height = 0;
    double square = 1; // units per map square
    Point map_at;      // the map's top left
    Point title_at;
    Point subtitle_at;
    double title_size = 0;
    double text_size = 0;
    double subtitle_width = -1; // where the subtitle wraps; -1: on one line
    double legend_unit = 0;     // a legend sample is 3 x 1.6 of these
    std::vector<LegendPlace> legend;
    MeasurePlace measure; // the scale bar and the north mark
};

// The picture at grid pixels a square (SVG, PNG).
PictureLayout raster_layout(const Level& level, const Plan& plan, int grid, const Look& look = {});
// The picture fitted into the box (x, y, width, height) of a page, in points.
PictureLayout page_layout(const Level& level, const Plan& plan, double x, double y, double width,
                          double height, const Look& look = {});

// The title's two lines.
std::string title_of(const Level& level);
std::string subtitle_of(const Level& level, const Plan& plan);

// Draws the map in map squares: the caller's transform takes a square to its size.
void draw_map(cairo_t* cr, const Plan& plan, const Style& style = DEFAULT_STYLE);
// Draws title, measure, map and legend as laid out, in the layout's look.
void draw_picture(cairo_t* cr, const Level& level, const Plan& plan, const PictureLayout& layout);

} // namespace sheet
