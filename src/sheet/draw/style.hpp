// SPDX-License-Identifier: MIT
// How the sheets look, in one place: colours, line widths in map squares, fonts. The colours
// are kept apart from each other on purpose: a floor is never mistaken for rock, nor a door or
// a room number for a wall, in any picture the program makes.
#pragma once

namespace sheet::style {

struct Colour {
    double r, g, b;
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

constexpr const char* FONT = "DejaVu Sans";
constexpr const char* FONT_BOLD = "DejaVu Sans Bold";

} // namespace sheet::style
