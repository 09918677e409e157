// SPDX-License-Identifier: MIT
#include "sheet/draw/picture.hpp"

#include "sheet/draw/joins.hpp"
#include "sheet/draw/style.hpp"
#include "sheet/draw/typeset.hpp"
#include "sheet/draw/unknown.hpp"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

using style::Colour;

// A legend unit is the layout's legend_unit in surface units. At a raster grid of 20 a sample is
// 60 by 32 pixels, and its name starts 72 pixels from the sample's left, (3.0 + 0.6) * 20.
constexpr double SAMPLE_WIDTH = 3.0; // a legend sample, in legend units
constexpr double SAMPLE_HEIGHT = 1.6;
constexpr double SAMPLE_GAP = 0.6; // between a sample and its name
constexpr double ENTRY_GAP = 2.0;  // between one entry and the next
constexpr double ROW_GAP = 0.5;
constexpr double TITLE_PAGE_SIZE = 16; // points, on the PDF's first page
constexpr double TEXT_PAGE_SIZE = 8.5;
constexpr double SUBTITLE_GAP = 12; // points, between the subtitle and the scale bar
// The 0.8 is spare room: place_measure centres the measure in this band, which leaves 0.4 of a
// unit above it and 0.4 below.
constexpr double MEASURE_BAND = MEASURE_HEIGHT + 0.8; // the measure's band, in its units

void set_colour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

struct Box {
    double x0, y0, x1, y1;
    // Edges count: boxes that share only a border still meet, so a shape lying just on the seam
    // between two bands is drawn in both.
    bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// What the surface shows of the user space: only that part is drawn (a PNG is drawn band by
// band).
Box visible(cairo_t* cr) {
    // The extents come back in the user space of the moment. The same call therefore gives surface
    // units in draw_picture and map squares in draw_map, which runs under the picture's
    // translation and scale.
    Box box{};
    cairo_clip_extents(cr, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

// The line needs at least one point, since the box starts from the first. grow widens the box on
// all four sides for what is drawn beyond the points themselves, such as half a stroke's width or
// a door's letter.
Box box_of(const Polyline& line, double grow) {
    Box box{line[0].x, line[0].y, line[0].x, line[0].y};
    for (Point p : line) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return {box.x0 - grow, box.y0 - grow, box.x1 + grow, box.y1 + grow};
}

Box box_of(Segment s, double grow) {
    return box_of(Polyline{s.a, s.b}, grow);
}

// Only adds to the current path, so that a caller can gather many lines and then stroke, fill or
// clip them together. The line must not be empty.
void add_line(cairo_t* cr, const Polyline& line) {
    cairo_move_to(cr, line[0].x, line[0].y);
    for (std::size_t k = 1; k < line.size(); ++k)
        cairo_line_to(cr, line[k].x, line[k].y);
    // Closing the path gives the first corner a join like the others; without it the stroke would
    // have two caps there.
    if (line.size() > 2 && line.front() == line.back()) cairo_close_path(cr);
}

// A closed outline with its corners rounded: a curve from the middle of each edge to the
// middle of the next, bent by the corner between them.
void add_rounded(cairo_t* cr, const Polyline& outline) {
    // n is the number of distinct corners, and the modulo below wraps from the last edge to the
    // first. The outline must repeat its first point at the end, or one corner would be lost.
    const std::size_t n = outline.size() - 1; // the last point repeats the first
    auto middle = [&](std::size_t k) {
        const Point& a = outline[k % n];
        const Point& b = outline[(k + 1) % n];
        return Point{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    Point from = middle(0);
    cairo_move_to(cr, from.x, from.y);
    for (std::size_t k = 1; k <= n; ++k) {
        const Point& corner = outline[k % n];
        const Point to = middle(k);
        // This is a quadratic curve with the corner as its control point, written as the cubic
        // that cairo takes: each control point lies two thirds of the way from an end to the
        // corner. From (1, 0) round (2, 0) to (2, 1) they are (1.67, 0) and (2, 0.33). The curve
        // leaves and arrives along the edges, so neighbouring curves join smoothly.
        cairo_curve_to(cr, from.x + (corner.x - from.x) * 2 / 3,
                       from.y + (corner.y - from.y) * 2 / 3, to.x + (corner.x - to.x) * 2 / 3,
                       to.y + (corner.y - to.y) * 2 / 3, to.x, to.y);
        from = to;
    }
    cairo_close_path(cr);
}

struct Frame {
    Point centre;
    Point along;  // unit vector from a to b
    Point across; // unit normal
    double length;
};

// The ends must differ, because the direction is divided by the length. A span from (2, 0) to (2,
// 1) gives centre (2, 0.5), along (0, 1), across (-1, 0) and length 1.
Frame frame_of(Segment s) {
    double dx = s.b.x - s.a.x;
    double dy = s.b.y - s.a.y;
    double length = std::hypot(dx, dy);
    Point along{dx / length, dy / length};
    return {{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2}, along, {-along.y, along.x}, length};
}

void draw_plain_door(cairo_t* cr, Segment span, const Style& s) {
    Frame f = frame_of(span);
    double l = f.length / 2;
    double t = style::DOOR_THICKNESS / 2;
    // Turns door coordinates, u along the span and v across it from the centre, into map
    // coordinates, so that a door at any angle is drawn by the same code.
    auto corner = [&](double u, double v) {
        return Point{f.centre.x + f.along.x * u + f.across.x * v,
                     f.centre.y + f.along.y * u + f.across.y * v};
    };
    Point p[4] = {corner(-l, -t), corner(l, -t), corner(l, t), corner(-l, t)};
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int k = 1; k < 4; ++k)
        cairo_line_to(cr, p[k].x, p[k].y);
    cairo_close_path(cr);
    set_colour(cr, s.door_fill);
    // The path is kept for the edge, which is stroked over the fill and reaches half its width
    // beyond it.
    cairo_fill_preserve(cr);
    set_colour(cr, s.door_edge);
    cairo_set_line_width(cr, style::DOOR_EDGE_WIDTH);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

// A text centred on a point by its ink, with a halo of floor around it.
void draw_centred(cairo_t* cr, const std::string& text, Point at, double size, Colour colour,
                  double halo, Colour floor) {
    Layout layout = make_layout(cr, text, style::FONT_BOLD, size);
    // The ink box is measured rather than the line's full extents, whose empty space above and
    // below the letter would push it off the point. With ink starting 0.1 into the layout and 0.6
    // wide, a text centred on x = 5 is shown from 4.6.
    InkBox ink = ink_of(layout.get());
    double x = at.x - ink.x - ink.width / 2;
    double y = at.y - ink.y - ink.height / 2;
    if (halo > 0)
        show_with_halo(cr, layout.get(), x, y, colour, halo, floor);
    else
        show(cr, layout.get(), x, y, colour);
}

// A room's number, digit by digit: the font's digits are all as wide as its widest, which
// leaves a "1" standing apart from its neighbour.
void draw_number(cairo_t* cr, int number, Point at, double size, Colour colour) {
    show_letters(cr, set_by_ink(cr, std::to_string(number), style::FONT_BOLD, size, at.x, at.y),
                 colour);
}

void draw_secret_door(cairo_t* cr, Segment span, const Style& s) {
    // The span itself is stroked as wide as a wall, in the colour for secrets. The letter comes
    // afterwards, so that its halo of floor colour cuts the line around it and keeps it readable.
    cairo_move_to(cr, span.a.x, span.a.y);
    cairo_line_to(cr, span.b.x, span.b.y);
    set_colour(cr, s.secret);
    cairo_set_line_width(cr, s.wall_width);
    // Butt caps end the line exactly at the span's ends, so the colour does not run on over the
    // walls beside it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    draw_centred(cr, "S", frame_of(span).centre, style::SECRET_MARK_SIZE, s.secret, 0.3, s.floor);
}

void draw_bar(cairo_t* cr, Segment span, const Style& s) {
    Frame f = frame_of(span);
    // The two lines of the bar run past the span by the overhang at both ends, and each lies half
    // of BAR_GAP from the span's middle line. They are gathered in one path and stroked together.
    double l = f.length / 2 + style::BAR_OVERHANG;
    for (double side : {-1.0, 1.0}) {
        double v = side * style::BAR_GAP / 2;
        cairo_move_to(cr, f.centre.x - f.along.x * l + f.across.x * v,
                      f.centre.y - f.along.y * l + f.across.y * v);
        cairo_line_to(cr, f.centre.x + f.along.x * l + f.across.x * v,
                      f.centre.y + f.along.y * l + f.across.y * v);
    }
    set_colour(cr, s.wall);
    cairo_set_line_width(cr, style::BAR_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

void draw_stairs(cairo_t* cr, Point centre, Colour colour) {
    const double w = style::STAIRS_WIDTH;
    const double h = style::STAIRS_HEIGHT;
    cairo_rectangle(cr, centre.x - w / 2, centre.y - h / 2, w, h);
    // Starts at 1 because the rectangle already draws the outer edges; four treads would need
    // three lines, at a quarter, a half and three quarters of the width. w is multiplied first,
    // which keeps the division in floating point.
    for (int tread = 1; tread < style::STAIRS_TREADS; ++tread) {
        double x = centre.x - w / 2 + w * tread / style::STAIRS_TREADS;
        cairo_move_to(cr, x, centre.y - h / 2);
        cairo_line_to(cr, x, centre.y + h / 2);
    }
    set_colour(cr, colour);
    cairo_set_line_width(cr, style::STAIRS_LINE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

// Short waves in rows across the water's box; the caller clips them to the water.
void add_waves(cairo_t* cr, const Box& box) {
    int row = 0;
    // Rows are one square apart, and odd rows start 0.7 further right, half of the 1.4 between
    // waves, so that the waves are staggered. A wave that begins inside the box may run past its
    // right side, which is why the caller's clip is needed.
    for (double y = box.y0 + 0.7; y < box.y1; y += 1.0, ++row) {
        for (double x = box.x0 + (row % 2 == 0 ? 0.2 : 0.9); x < box.x1; x += 1.4) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 0.25, y - 0.3, x + 0.5, y - 0.3, x + 0.75, y);
        }
    }
}

// The water, its outline rounded, kept within its own tile: a passage that ends at a water
// tile's side is walled there, and no water shows past that wall.
void draw_water(cairo_t* cr, const Polyline& water, const Box& tile, const Style& s) {
    cairo_save(cr);
    // The clip has to be in place before the water is painted: the stroke below widens the shape
    // by half of WATER_ROUNDING on each side and could otherwise cross the tile's border.
    cairo_rectangle(cr, tile.x0, tile.y0, tile.x1 - tile.x0, tile.y1 - tile.y0);
    cairo_clip(cr);
    add_rounded(cr, water);
    set_colour(cr, s.water);
    cairo_set_line_width(cr, style::WATER_ROUNDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Fill and stroke share one path and one colour, so the stroke extends the filled shape
    // outwards. Both calls preserve the path, because the clip for the waves is made from it next.
    cairo_fill_preserve(cr);
    cairo_stroke_preserve(cr);
    cairo_save(cr);
    // This clip is the rounded outline without the stroke's extra width, which keeps the waves off
    // the rim. It also uses up the path, so the waves begin on an empty one.
    cairo_clip(cr);
    add_waves(cr, box_of(water, 0));
    set_colour(cr, s.waves);
    cairo_set_line_width(cr, style::WAVE_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

// The tile a map outline belongs to.
Box tile_of(const Polyline& outline) {
    // The middle of the outline decides, since its sides may lie exactly on a border between
    // tiles, which are 8 squares wide. An outline from (8, 0) to (16, 6) has its middle at (12, 3)
    // and so belongs to the tile from (8, 0) to (16, 8).
    Box box = box_of(outline, 0);
    double x = std::floor((box.x0 + box.x1) / 2 / 8) * 8;
    double y = std::floor((box.y0 + box.y1) / 2 / 8) * 8;
    return {x, y, x + 8, y + 8};
}

void draw_grid(cairo_t* cr, double x0, double y0, double x1, double y1, Colour colour) {
    // A style turns a grid off by giving it a colour with no opacity.
    if (colour.a <= 0) return;
    // Lines stand on whole squares wherever the area begins: from x0 = 2.3 the first is at 3. This
    // keeps the grid in step between bands drawn separately.
    for (double x = std::ceil(x0); x <= x1; x += 1) {
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x, y1);
    }
    for (double y = std::ceil(y0); y <= y1; y += 1) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
    }
    set_colour(cr, colour);
    cairo_set_line_width(cr, style::GRID_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

// Opened joins laid across water: floor and grid again over the water they take.
void draw_causeways(cairo_t* cr, const Plan& plan, const Box& view, const Style& s) {
    if (plan.causeways.empty()) return;
    cairo_save(cr);
    for (const Polyline& causeway : plan.causeways)
        add_line(cr, causeway);
    // The rule must be set before the clip, which uses the one in force when it is made. The
    // restore at the end brings back both the clip and the rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    set_colour(cr, s.floor);
    cairo_paint(cr);
    draw_grid(cr, std::max(0.0, view.x0), std::max(0.0, view.y0), std::min(plan.width, view.x1),
              std::min(plan.height, view.y1), s.floor_grid);
    cairo_restore(cr);
}

// Strokes whatever path the caller has gathered and uses it up. Round caps and joins let separate
// walls that end at the same point meet without a notch.
void stroke_walls(cairo_t* cr, const Style& s) {
    set_colour(cr, s.wall);
    cairo_set_line_width(cr, s.wall_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The rock hatched in a band along the walls: strokes across the whole view, shown through a
// mask of the walls drawn wide, within the rock.
void draw_hatching(cairo_t* cr, const Plan& plan, const Box& view, const Style& s) {
    if (s.hatch_depth <= 0) return;
    cairo_save(cr);
    // The map's rectangle together with the floor outlines, under the even-odd rule, leaves the
    // rock: a point inside one floor outline is crossed twice and falls out. Floors out of view
    // are skipped, as they cannot change what shows.
    cairo_rectangle(cr, 0, 0, plan.width, plan.height);
    for (const Polyline& floor : plan.floors)
        if (view.meets(box_of(floor, s.hatch_depth))) add_line(cr, floor);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Draws the walls into a group of their own, whose opacity later serves as the mask; the black
    // itself is not seen.
    cairo_push_group(cr);
    for (const Polyline& wall : plan.walls)
        if (view.meets(box_of(wall, s.hatch_depth))) add_line(cr, wall);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // A stroke lies half on each side of its line, so twice the depth reaches hatch_depth into the
    // rock. The half that falls on the floor is removed by the clip.
    cairo_set_line_width(cr, 2 * s.hatch_depth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The popped pattern belongs to this function and is kept until the mask has been drawn; it
    // must then be destroyed here.
    cairo_pattern_t* band = cairo_pop_group(cr);
    cairo_push_group(cr);
    const double x0 = std::max(0.0, view.x0), y0 = std::max(0.0, view.y0);
    const double x1 = std::min(plan.width, view.x1), y1 = std::min(plan.height, view.y1);
    // The strokes are lines on which x + y = t. Two of them whose t differ by step lie step /
    // sqrt(2) apart, so the factor makes the distance between them HATCH_SPACING.
    const double step = style::HATCH_SPACING * M_SQRT2;
    // Starting at a multiple of step, not at the view's corner, makes the strokes of neighbouring
    // bands continue each other. With t = 5 and a view from y = 1 to 3, a stroke runs from (4, 1)
    // to (2, 3).
    for (double t = std::floor((x0 + y0) / step) * step; t <= x1 + y1; t += step) {
        cairo_move_to(cr, t - y0, y0);
        cairo_line_to(cr, t - y1, y1);
    }
    set_colour(cr, s.hatch);
    cairo_set_line_width(cr, style::HATCH_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    // The group of strokes becomes the source, and the mask lets it through only where the wide
    // walls were drawn.
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, band);
    cairo_pattern_destroy(band);
    cairo_restore(cr);
}

// A legend sample in a 3 x 1.6 box: the symbol drawn as on the map.
void draw_sample(cairo_t* cr, Symbol symbol, const Style& s) {
    const double w = SAMPLE_WIDTH;
    const double h = SAMPLE_HEIGHT;
    const double mid = h / 2;
    auto rock = [&] {
        set_colour(cr, s.rock);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        draw_grid(cr, 0, 0, w, h, s.rock_grid);
    };
    // Lays rock over the whole box, then a strip of floor with its own grid. The grid is asked for
    // one square more above and below, and the clip trims it to the strip.
    auto floor_strip = [&](double y0, double y1) {
        rock();
        set_colour(cr, s.floor);
        cairo_rectangle(cr, 0, y0, w, y1 - y0);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 0, y0, w, y1 - y0);
        cairo_clip(cr);
        draw_grid(cr, 0, y0 - 1, w, y1 + 1, s.floor_grid);
        cairo_restore(cr);
    };
    switch (symbol) {
    case Symbol::floor:
        // The strip is one square high, from 0.3 to 1.3, with a wall along both sides: a passage
        // one character wide, as the entry's name says.
        floor_strip(0.3, 1.3);
        cairo_move_to(cr, 0, 0.3);
        cairo_line_to(cr, w, 0.3);
        cairo_move_to(cr, 0, 1.3);
        cairo_line_to(cr, w, 1.3);
        stroke_walls(cr, s);
        break;
    case Symbol::room:
        floor_strip(0, h);
        draw_number(cr, 12, {w / 2, mid}, 1.3, s.label);
        break;
    case Symbol::door:
    case Symbol::secret_door:
        floor_strip(0, h);
        // Half a unit of wall on each side leaves a gap from 0.5 to 2.5 for the door. Both kinds
        // share this setting and differ only in what fills the gap.
        cairo_move_to(cr, 0, mid);
        cairo_line_to(cr, 0.5, mid);
        cairo_move_to(cr, w - 0.5, mid);
        cairo_line_to(cr, w, mid);
        stroke_walls(cr, s);
        if (symbol == Symbol::door)
            draw_plain_door(cr, {{0.5, mid}, {w - 0.5, mid}}, s);
        else
            draw_secret_door(cr, {{0.5, mid}, {w - 0.5, mid}}, s);
        break;
    case Symbol::bar:
        rock();
        set_colour(cr, s.floor);
        // A passage two squares wide that comes in from the top and is walled at 1.1, where the
        // bar is laid. The walls are stroked first so that the bar lies over them, as on the map.
        cairo_rectangle(cr, 0.5, 0, w - 1, 1.1);
        cairo_fill(cr);
        cairo_move_to(cr, 0.5, 0);
        cairo_line_to(cr, 0.5, 1.1);
        cairo_line_to(cr, w - 0.5, 1.1);
        cairo_line_to(cr, w - 0.5, 0);
        stroke_walls(cr, s);
        draw_bar(cr, {{0.5, 1.1}, {w - 0.5, 1.1}}, s);
        break;
    case Symbol::water:
        rock();
        // The first point is repeated at the end because add_rounded counts on it. The whole
        // sample stands in for the tile, so the tile's clip cuts nothing off the shape.
        draw_water(cr, {{0.4, 0.4}, {w - 0.4, 0.4}, {w - 0.4, h - 0.4}, {0.4, h - 0.4}, {0.4, 0.4}},
                   {0, 0, w, h}, s);
        break;
    case Symbol::stairs:
        floor_strip(0, h);
        draw_stairs(cr, {w / 2, mid}, s.label);
        break;
    case Symbol::suggested:
        draw_suggested_sample(cr, w, h, s);
        break;
    case Symbol::entrance:
        draw_entrance_sample(cr, w, h, s);
        break;
    }
}

double legend_row_height() {
    return SAMPLE_HEIGHT + ROW_GAP;
}

// Places the legend's entries in rows no wider than width, from (x, y) on; returns its height.
double place_legend(const Plan& plan, double x, double y, double width, double unit,
                    double text_size, std::vector<LegendPlace>& out) {
    // Names must be measured before there is a surface to draw on; Measure supplies a context for
    // that.
    Measure measure;
    // page_layout calls this several times with the same vector, so each call starts afresh.
    out.clear();
    double at = 0;
    int row = 0;
    for (Symbol symbol : legend_symbols(plan)) {
        Layout name = make_layout(measure.cr(), symbol_name(symbol), style::FONT, text_size);
        double entry = (SAMPLE_WIDTH + SAMPLE_GAP) * unit + extent_of(name.get()).width;
        // The first entry of a row stays there even if it is wider than width, since a new row
        // would not help it. With a unit of 10, a width of 200 and names 50 and 90 wide, the
        // entries take 86 and 126; the second would end at 106 + 126 = 232 and goes to the next
        // row.
        if (at > 0 && at + entry > width) {
            at = 0;
            ++row;
        }
        out.push_back({symbol, {x + at, y + row * legend_row_height() * unit}});
        at += entry + ENTRY_GAP * unit;
    }
    // Each row counts with the gap below it, so two rows at a unit of 10 take 42. A plan without
    // symbols takes no room.
    return out.empty() ? 0 : (row + 1) * legend_row_height() * unit;
}

void draw_legend(cairo_t* cr, const PictureLayout& layout) {
    const Style& s = layout.look.style;
    const double u = layout.legend_unit;
    for (const LegendPlace& place : layout.legend) {
        cairo_save(cr);
        cairo_translate(cr, place.at.x, place.at.y);
        cairo_scale(cr, u, u);
        draw_sample(cr, place.symbol, s);
        // The frame comes after the sample to cover its edges. It is drawn under the scale, so its
        // width is in legend units too.
        cairo_rectangle(cr, 0, 0, SAMPLE_WIDTH, SAMPLE_HEIGHT);
        set_colour(cr, s.wall);
        cairo_set_line_width(cr, style::FRAME_WIDTH);
        cairo_stroke(cr);
        cairo_restore(cr);
        // The name is laid out after the restore because text_size is already in surface units. It
        // is centred on the sample's height: beside a sample 16 high, a name 12 high starts 2
        // lower.
        Layout name = make_layout(cr, symbol_name(place.symbol), style::FONT, layout.text_size);
        double y = place.at.y + (SAMPLE_HEIGHT * u - extent_of(name.get()).height) / 2;
        show(cr, name.get(), place.at.x + (SAMPLE_WIDTH + SAMPLE_GAP) * u, y, s.text);
    }
}

// The scale bar and the north mark at the right of the title band, which is band high from
// top; the bar's length follows the map's square.
MeasurePlace place_measure(const PictureLayout& layout, double right, double top, double band) {
    // Reads the layout's look and square, so both must be set before the call. The unit follows
    // from the band's height, while the bar's length follows from the map's scale; the two
    // together give the width that x is counted back from right.
    MeasurePlace place;
    place.unit = band / MEASURE_BAND;
    place.length = scale_bar(layout.look.scale).squares * layout.square;
    place.north_x = right - NORTH_WIDTH * place.unit;
    place.north_y = top + (band - MEASURE_HEIGHT * place.unit) / 2;
    place.x = right - measure_width(layout.look.scale, place.length, place.unit);
    place.y = place.north_y;
    return place;
}

} // namespace

// The order of these lines is the order of the legend, and a symbol is listed only when the plan
// has something to show for it.
std::vector<Symbol> legend_symbols(const Plan& plan) {
    std::vector<Symbol> symbols;
    if (!plan.floors.empty()) symbols.push_back(Symbol::floor);
    if (!plan.rooms.empty()) symbols.push_back(Symbol::room);
    if (plan.has_plain_doors()) symbols.push_back(Symbol::door);
    if (plan.has_secret_doors()) symbols.push_back(Symbol::secret_door);
    if (!plan.bars.empty()) symbols.push_back(Symbol::bar);
    if (!plan.water.empty()) symbols.push_back(Symbol::water);
    if (plan.has_stairs()) symbols.push_back(Symbol::stairs);
    if (!plan.suggested.empty()) symbols.push_back(Symbol::suggested);
    if (plan.entrance) symbols.push_back(Symbol::entrance);
    return symbols;
}

// A new symbol needs a name here, a condition in legend_symbols and a drawing in draw_sample;
// without the last its legend box would be an empty frame.
const char* symbol_name(Symbol symbol) {
    switch (symbol) {
    case Symbol::floor:
        return "Floor and wall (a square a character)";
    case Symbol::room:
        return "Room number";
    case Symbol::door:
        return "Door";
    case Symbol::secret_door:
        return "Secret door";
    case Symbol::bar:
        return "Bar across the passage";
    case Symbol::water:
        return "Water";
    case Symbol::stairs:
        return "Stairs";
    case Symbol::suggested:
        return "Suggested passage";
    case Symbol::entrance:
        return "Entrance";
    }
    return "";
}

std::string title_of(const Level& level) {
    // A file without its header, under a name not the builder's, gives no number.
    if (!level.header && level.dungeon_level == 0) return "Dungeon level";
    return "Dungeon level " + std::to_string(level.dungeon_level);
}

// Up to two parts are joined, with a dash only when something stands before it. A players' map
// with a header for level 5 reads "For characters of level 5 or higher — players’ map"; without
// the header it is "players’ map" alone.
std::string subtitle_of(const Level& level, const Plan& plan) {
    std::string text = level.header ? "For characters of level " +
                                          std::to_string(level.character_level) + " or higher"
                                    : "";
    // What became of a module the file does not hold whole is for the gamemaster.
    const std::string& notice = plan.players ? std::string() : level.incomplete;
    if (!notice.empty()) text += (text.empty() ? "" : " \u2014 ") + notice;
    if (plan.players) text += (text.empty() ? "" : " \u2014 ") + std::string("players\u2019 map");
    return text;
}

PictureLayout raster_layout(const Level& level, const Plan& plan, int grid, const Look& look) {
    (void)level;
    PictureLayout layout;
    layout.look = look;
    const double g = grid;
    layout.square = g;
    // A map of 60 by 40 squares at a grid of 20 makes a picture 1240 by 960 pixels: one square on
    // each side, four above and four below. The map's corner is then at (20, 80).
    layout.width = (plan.width + 2 * PICTURE_MARGIN) * g;
    layout.height = (TITLE_BAND + plan.height + LEGEND_BAND) * g;
    layout.map_at = {PICTURE_MARGIN * g, TITLE_BAND * g};
    layout.title_size = 1.6 * g;
    layout.text_size = 1.0 * g;
    layout.title_at = {PICTURE_MARGIN * g, 0.45 * g};
    layout.subtitle_at = {PICTURE_MARGIN * g, 2.45 * g};
    layout.legend_unit = g;
    // The legend begins one square below the map and wraps at the map's width.
    place_legend(plan, layout.map_at.x, (TITLE_BAND + plan.height + 1) * g, plan.width * g, g,
                 layout.text_size, layout.legend);
    // Comes after look and square are set, because the length of the scale bar depends on them.
    layout.measure = place_measure(layout, layout.map_at.x + plan.width * g, 0, TITLE_BAND * g);
    return layout;
}

PictureLayout page_layout(const Level& level, const Plan& plan, double x, double y, double width,
                          double height, const Look& look) {
    PictureLayout layout;
    layout.look = look;
    layout.title_size = TITLE_PAGE_SIZE;
    layout.text_size = TEXT_PAGE_SIZE;
    layout.legend_unit = TEXT_PAGE_SIZE / 1.1;
    Measure measure;
    Layout title = make_layout(measure.cr(), title_of(level), style::FONT_BOLD, layout.title_size);
    const double title_height = extent_of(title.get()).height;
    // The 10 points are the 2 between title and subtitle and 8 between the subtitle and the map. A
    // width of -1 keeps the subtitle on one line.
    auto heading_of = [&](double subtitle_width) {
        Layout subtitle = make_layout(measure.cr(), subtitle_of(level, plan), style::FONT,
                                      layout.text_size, subtitle_width);
        return title_height + extent_of(subtitle.get()).height + 10;
    };
    // The scale bar and the north mark stand in the band of a heading of two lines, and the
    // subtitle wraps short of them.
    const double band = heading_of(-1) - 2;
    // Taken from a heading with a one-line subtitle, so the size of the measure stays the same
    // however the subtitle wraps later.
    const double unit = band / MEASURE_BAND;
    const double bar = scale_bar(look.scale).squares;
    // The bar's length is not known until the map's is, so it is worked out from the trial width:
    // bar squares times map_width / plan.width points a square.
    auto subtitle_room = [&](double map_width) {
        return map_width - measure_width(look.scale, bar * map_width / plan.width, unit) -
               SUBTITLE_GAP;
    };
    const double gap = 8;
    // The legend wraps at the map's width, and the map's size depends on the legend's height.
    double map_width = width;
    std::vector<LegendPlace> legend;
    double square = 0;
    double heading = 0;
    double legend_height = 0;
    // A narrower map can wrap the legend and the subtitle into more lines, which leaves less
    // height and narrows the map again. A box of 500 by 400 with a plan of 100 by 100, a heading
    // of 40 and a legend of 32 leaves 320 for the map: a square of 3.2 and a width of 320 for the
    // next pass. The fixed number of passes ends the search even if it does not settle.
    for (int pass = 0; pass < 3; ++pass) {
        layout.subtitle_width = subtitle_room(map_width);
        heading = heading_of(layout.subtitle_width);
        legend_height =
            place_legend(plan, 0, 0, map_width, layout.legend_unit, layout.text_size, legend);
        double map_height = height - heading - gap - legend_height;
        square = std::min(width / plan.width, map_height / plan.height);
        map_width = square * plan.width;
    }
    // The last pass may have changed the width, so the subtitle is wrapped once more for it. The
    // square is then only allowed to shrink, so that a taller heading cannot push the map and
    // legend out of the box.
    layout.subtitle_width = subtitle_room(map_width);
    heading = heading_of(layout.subtitle_width);
    square = std::min(square, (height - heading - gap - legend_height) / plan.height);
    map_width = square * plan.width;
    layout.square = square;
    layout.width = width;
    layout.height = height;
    // The map is centred across the box but kept at the top, with spare height left below the
    // legend.
    layout.map_at = {x + (width - map_width) / 2, y + heading};
    layout.title_at = {layout.map_at.x, y};
    layout.subtitle_at = {layout.map_at.x, y + title_height + 2};
    const double legend_y = layout.map_at.y + plan.height * square + gap;
    // The passes placed the legend from (0, 0), as the map's position was not known yet; now it is
    // moved under the map.
    for (LegendPlace& place : legend)
        place.at = {place.at.x + layout.map_at.x, place.at.y + legend_y};
    layout.legend = std::move(legend);
    // Uses the same band as the unit above, so the measure fits the room that subtitle_room kept
    // for it.
    layout.measure = place_measure(layout, layout.map_at.x + map_width, y, band);
    return layout;
}

void draw_map(cairo_t* cr, const Plan& plan, const Style& s) {
    const Box view = visible(cr);
    const Box whole{0, 0, plan.width, plan.height};
    if (!view.meets(whole)) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, plan.width, plan.height);
    cairo_clip(cr);
    // Floor and grid everywhere, then the rock around the floor: cheaper than a grid clipped to
    // hundreds of outlines.
    const double x0 = std::max(0.0, view.x0), y0 = std::max(0.0, view.y0);
    const double x1 = std::min(plan.width, view.x1), y1 = std::min(plan.height, view.y1);
    set_colour(cr, s.floor);
    cairo_paint(cr);
    draw_grid(cr, x0, y0, x1, y1, s.floor_grid);
    // Under the even-odd rule the rectangle is filled except inside the floor outlines, which
    // leaves the floor painted before to show through.
    cairo_rectangle(cr, 0, 0, plan.width, plan.height);
    for (const Polyline& floor : plan.floors)
        if (view.meets(box_of(floor, 0))) add_line(cr, floor);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set_colour(cr, s.rock);
    cairo_fill(cr);
    // The rule would otherwise stay in force for the fills and clips that follow, such as the
    // water's.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    draw_grid(cr, x0, y0, x1, y1, s.rock_grid);
    // From here the order decides what covers what: water over the hatching, causeways over the
    // water they cross, and the unknown blocks and suggested floor over those.
    draw_hatching(cr, plan, view, s);
    for (const Polyline& water : plan.water)
        if (view.meets(box_of(water, 1))) draw_water(cr, water, tile_of(water), s);
    draw_causeways(cr, plan, view, s);
    draw_unknown_blocks(cr, plan);
    draw_suggested_floor(cr, plan, s);
    // Ends the clip to the map, so that the strokes below are not cut in half along its edge.
    cairo_restore(cr);
    cairo_rectangle(cr, 0, 0, plan.width, plan.height);
    set_colour(cr, s.wall);
    cairo_set_line_width(cr, style::FRAME_WIDTH);
    cairo_stroke(cr);

    // Walls on the map's edge are drawn whole, over its frame.
    bool any_wall = false;
    for (const Polyline& wall : plan.walls) {
        // The box is grown by the wall's width, as a wall just outside the view can still reach
        // into it.
        if (!view.meets(box_of(wall, s.wall_width))) continue;
        add_line(cr, wall);
        any_wall = true;
    }
    // The walls in view form one path and are stroked at once, so that crossings in a translucent
    // colour are not painted twice.
    if (any_wall) stroke_walls(cr, s);
    for (const Segment& bar : plan.bars)
        if (view.meets(box_of(bar, 1))) draw_bar(cr, bar, s);
    for (const Door& door : plan.doors) {
        if (!view.meets(box_of(door.span, 1))) continue;
        // Tested before secret, so a two-faced door gets the plain symbol whatever its secret flag
        // says, with the S set to the side from which it is hidden.
        if (door.two_faced) {
            draw_plain_door(cr, door.span, s);
            draw_centred(cr, "S", door.secret_side, style::SECRET_MARK_SIZE, s.secret, 0.3,
                         s.floor);
        } else if (door.secret) {
            draw_secret_door(cr, door.span, s);
        } else {
            draw_plain_door(cr, door.span, s);
        }
    }
    for (const RoomMark& mark : plan.rooms) {
        // Four squares each way is a rough box for the number and the stairs below it, which saves
        // setting the text just to find out whether it shows.
        const Box around{mark.at.x - 4, mark.at.y - 4, mark.at.x + 4, mark.at.y + 4};
        if (!view.meets(around)) continue;
        draw_number(cr, mark.number, mark.at, style::NUMBER_SIZE, s.label);
        if (mark.stairs) draw_stairs(cr, {mark.at.x, mark.at.y + style::STAIRS_BELOW}, s.label);
    }
    draw_join_marks(cr, plan, s);
}

void draw_picture(cairo_t* cr, const Level& level, const Plan& plan, const PictureLayout& layout) {
    const Style& s = layout.look.style;
    const Box view = visible(cr);
    // The heading's box reaches from the top down to the map. Twice map_at.x is added to the width
    // because on a page the layout's width counts from the box's left side, not from the
    // surface's.
    if (view.meets({0, 0, layout.width + layout.map_at.x * 2, layout.map_at.y})) {
        Layout title = make_layout(cr, title_of(level), style::FONT_BOLD, layout.title_size);
        show(cr, title.get(), layout.title_at.x, layout.title_at.y, s.text);
        Layout subtitle = make_layout(cr, subtitle_of(level, plan), style::FONT, layout.text_size,
                                      layout.subtitle_width);
        show(cr, subtitle.get(), layout.subtitle_at.x, layout.subtitle_at.y, s.muted);
        draw_measure(cr, layout.look.scale, layout.measure, s);
    }
    cairo_save(cr);
    // After this and the scale, one unit is one map square, as draw_map expects. The restore
    // returns to surface units for the legend.
    cairo_translate(cr, layout.map_at.x, layout.map_at.y);
    cairo_scale(cr, layout.square, layout.square);
    draw_map(cr, plan, s);
    cairo_restore(cr);
    const double legend_top = layout.map_at.y + plan.height * layout.square;
    // The box ends just below the view, so the test comes down to whether the view reaches
    // legend_top and the legend's height need not be known.
    if (view.meets({0, legend_top, layout.width + layout.map_at.x * 2, view.y1 + 1}))
        draw_legend(cr, layout);
}

} // namespace sheet
