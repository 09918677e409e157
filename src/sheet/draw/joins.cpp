// SPDX-License-Identifier: MIT
#include "sheet/draw/joins.hpp"

#include "sheet/draw/join_style.hpp"
#include "sheet/draw/typeset.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sheet {
namespace {

using style::Colour;

void set_colour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Adds the line to the current path and draws nothing, so several lines can share one stroke or
// fill. It needs at least one point. A line that ends where it began is closed, which gives that
// corner a proper join instead of two loose ends.
void add_line(cairo_t* cr, const Polyline& line) {
    cairo_move_to(cr, line[0].x, line[0].y);
    for (std::size_t k = 1; k < line.size(); ++k)
        cairo_line_to(cr, line[k].x, line[k].y);
    if (line.size() > 2 && line.front() == line.back()) cairo_close_path(cr);
}

// Strokes the path the caller has built and uses it up. The save and restore keep the dashes,
// colour and width from whatever is drawn next.
void stroke_dashed(cairo_t* cr) {
    const double dashes[] = {style::JOIN_DASH, style::JOIN_GAP};
    cairo_save(cr);
    cairo_set_dash(cr, dashes, 2, 0);
    set_colour(cr, style::JOIN_EDGE);
    cairo_set_line_width(cr, style::JOIN_EDGE_WIDTH);
    // Caps apply to every dash: square ones would add 0.08 at each end and cut the gap from 0.3 to
    // 0.14.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A doorway the join would open in the map's wall: the wall there striped in the joins'
// colour.
void draw_doorway(cairo_t* cr, Segment span) {
    cairo_move_to(cr, span.a.x, span.a.y);
    cairo_line_to(cr, span.b.x, span.b.y);
    const double dashes[] = {0.25, 0.25};
    cairo_save(cr);
    set_colour(cr, style::JOIN_FILL);
    cairo_set_line_width(cr, style::JOIN_DOORWAY_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The path is kept for a second stroke: the first lays a solid ground, the second puts the
    // stripes on it.
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, dashes, 2, 0);
    set_colour(cr, style::JOIN_EDGE);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// "J3" centred on its point, letter by letter by their ink: the font sets a "J" far apart from
// the digit after it. Each letter has a halo of the ground it stands on.
void draw_label(cairo_t* cr, int number, Point at, Colour ground) {
    auto not_j = [](char letter) { return letter != 'J'; };
    show_letters(cr,
                 set_by_ink(cr, "J" + std::to_string(number), style::FONT_BOLD,
                            style::JOIN_LABEL_SIZE, at.x, at.y, not_j),
                 style::JOIN_EDGE, 0.35, ground);
}

// An arrow from tail to tip: a shaft and a filled head.
void draw_arrow(cairo_t* cr, Point tail, Point tip) {
    const double dx = tip.x - tail.x;
    const double dy = tip.y - tail.y;
    // The lower bound keeps the division below from dividing by zero when tail and tip coincide.
    const double length = std::max(std::hypot(dx, dy), 1e-9);
    const Point along{dx / length, dy / length};
    const Point across{-along.y, along.x};
    // An arrow shorter than the full head is all head: at length 0.6 the head is 0.6 long and the
    // shaft has no length.
    const double head = std::min(style::ENTRANCE_HEAD, length);
    // The shaft stops at the base of the head, since its square end would stick out around the
    // tip.
    const Point base{tip.x - along.x * head, tip.y - along.y * head};
    cairo_save(cr);
    set_colour(cr, style::ENTRANCE);
    cairo_move_to(cr, tail.x, tail.y);
    cairo_line_to(cr, base.x, base.y);
    cairo_set_line_width(cr, style::ENTRANCE_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    cairo_move_to(cr, tip.x, tip.y);
    // Half the head's length to either side makes the head as wide as it is long.
    cairo_line_to(cr, base.x + across.x * head / 2, base.y + across.y * head / 2);
    cairo_line_to(cr, base.x - across.x * head / 2, base.y - across.y * head / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

void draw_suggested_floor(cairo_t* cr, const Plan& plan, const Style& s) {
    if (plan.suggested.floors.empty()) return;
    for (const Polyline& floor : plan.suggested.floors)
        add_line(cr, floor);
    cairo_save(cr);
    // All floors are filled as one path, so under the even-odd rule an outline inside another
    // leaves a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set_colour(cr, s.join_fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The order is the stacking order: labels go over the walls and doorways, and the arrow over them
// all.
void draw_join_marks(cairo_t* cr, const Plan& plan, const Style& s) {
    if (!plan.suggested.walls.empty()) {
        for (const Polyline& wall : plan.suggested.walls)
            add_line(cr, wall);
        stroke_dashed(cr);
    }
    for (const Segment& doorway : plan.suggested.doorways)
        draw_doorway(cr, doorway);
    // With nothing suggested, the labels' halo takes the colour of the map's own floor.
    const Colour ground = plan.suggested.empty() ? s.floor : s.join_fill;
    for (const JoinLabel& label : plan.join_labels)
        draw_label(cr, label.number, label.at, ground);
    if (plan.entrance) draw_arrow(cr, plan.entrance->tail, plan.entrance->tip);
}

void draw_suggested_sample(cairo_t* cr, double width, double height, const Style& s) {
    set_colour(cr, s.rock);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    // The passage takes the middle three fifths of the box. Only its long sides are dashed, so it
    // seems to run on past both ends.
    const double top = height * 0.2;
    const double bottom = height * 0.8;
    cairo_rectangle(cr, 0, top, width, bottom - top);
    set_colour(cr, s.join_fill);
    cairo_fill(cr);
    cairo_move_to(cr, 0, top);
    cairo_line_to(cr, width, top);
    cairo_move_to(cr, 0, bottom);
    cairo_line_to(cr, width, bottom);
    stroke_dashed(cr);
}

void draw_entrance_sample(cairo_t* cr, double width, double height, const Style& s) {
    set_colour(cr, s.rock);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    // The arrow keeps 0.3 clear at both ends: in a box 3 wide it runs from 0.3 to 2.7, a shaft of
    // 1.4 and a head of 1.0.
    draw_arrow(cr, {0.3, height / 2}, {width - 0.3, height / 2});
}

} // namespace sheet
