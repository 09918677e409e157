// SPDX-License-Identifier: MIT
// The map's measure: how far a square is (--scale, in feet or metres), the scale bar that shows
// it, and the north mark (the top of the map is north).
#pragma once

#include "sheet/draw/style.hpp"

#include <cairo.h>
#include <optional>
#include <string>
#include <string_view>

namespace sheet {

enum class Unit { feet, metres };

struct Scale {
    double per_square = 5;
    Unit unit = Unit::feet;
};

// "5 feet", "5ft", "10'", "1.5 m", "2 metres", also as "1 square = 5 feet"; nullopt for
// anything else, or a distance not above 0 or above MAX_SQUARE.
std::optional<Scale> parse_scale(std::string_view text);
constexpr double MAX_SQUARE = 1000;

// "1 square = 5 feet".
std::string scale_caption(const Scale& scale);
// A distance in the scale's unit: "100 feet", "1 metre", "2.5 metres".
std::string distance_text(double distance, Unit unit);

// A bar of a round distance about 20 squares long, in parts.
struct ScaleBar {
    double distance = 0; // in the scale's unit
    double squares = 0;  // its length on the map
    int parts = 0;
};
ScaleBar scale_bar(const Scale& scale);

// Where the measure stands in a picture: the bar's left end (at the top of the bar), its
// length in the picture's units, and the unit its sizes follow (its text is 0.8 of it, the
// whole bar with its numbers and caption 3.2 of it high, the north mark 2 by 3.2).
struct MeasurePlace {
    double x = 0;
    double y = 0;
    double length = 0;
    double unit = 0;
    double north_x = 0; // the north mark's top left
    double north_y = 0;
};

// The room the bar and the north mark take, from the bar's left end to the north mark's right
// side, for a bar length long.
double measure_width(const Scale& scale, double length, double unit);
constexpr double MEASURE_HEIGHT = 3.2; // in units
constexpr double NORTH_WIDTH = 2.0;
constexpr double NORTH_GAP = 1.5; // between the bar's last number and the north mark

void draw_measure(cairo_t* cr, const Scale& scale, const MeasurePlace& place, const Style& style);

} // namespace sheet
