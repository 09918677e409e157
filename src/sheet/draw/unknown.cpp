// SPDX-License-Identifier: MIT
#include "sheet/draw/unknown.hpp"

#include "sheet/draw/style.hpp"
#include "sheet/draw/typeset.hpp"

#include <cctype>
#include <map>

namespace sheet {
namespace {

// Draws a plan's unknown blocks as character art: a floor, a grid, then each character centred in
// its square. One user unit is one square, and blocks wholly outside cr's clip are passed over. On
// a plan for players, the characters picked by hidden_from_players leave their squares empty.
constexpr const char* MONO = "DejaVu Sans Mono";
constexpr double CHARACTER_SIZE = 0.95; // in squares: a character fills its square's height

bool hidden_from_players(char ch) {
    return ch == 'S' || std::isdigit(static_cast<unsigned char>(ch));
}

void set_colour(cairo_t* cr, style::Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

} // namespace

void draw_unknown_blocks(cairo_t* cr, const Plan& plan) {
    if (plan.unknown.empty()) return;
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    // One layout for each character met, as a block has few kinds of them.
    std::map<char, Layout> layouts;
    for (const UnknownBlock& block : plan.unknown) {
        // Columns and rows count from 1: column 3 starts two tiles from the left edge.
        const double left = (block.col - 1) * dlev::TILE_SQUARES;
        const double top = (block.row - 1) * dlev::TILE_SQUARES;
        const double side = dlev::TILE_SQUARES;
        if (left > x1 || left + side < x0 || top > y1 || top + side < y0) continue;
        cairo_save(cr);
        cairo_rectangle(cr, left, top, side, side);
        set_colour(cr, style::FLOOR);
        cairo_fill(cr);
        // Inner lines only; the block's outer edge gets none. One count serves both directions, as
        // the block is square.
        for (int k = 1; k < dlev::ART_WIDTH; ++k) {
            cairo_move_to(cr, left + k, top);
            cairo_line_to(cr, left + k, top + side);
            cairo_move_to(cr, left, top + k);
            cairo_line_to(cr, left + side, top + k);
        }
        set_colour(cr, style::GRID);
        cairo_set_line_width(cr, style::GRID_WIDTH);
        cairo_stroke(cr);
        for (int row = 0; row < dlev::ART_ROWS; ++row) {
            const std::string& line = block.art[static_cast<std::size_t>(row)];
            // A line of art shorter than ART_WIDTH leaves the rest of its row empty.
            for (int pos = 0; pos < dlev::ART_WIDTH && pos < static_cast<int>(line.size()); ++pos) {
                const char ch = line[static_cast<std::size_t>(pos)];
                if (ch == ' ' || (plan.players && hidden_from_players(ch))) continue;
                auto found = layouts.find(ch);
                // Made when first met and kept for later blocks too; all are let go when the
                // function returns.
                if (found == layouts.end())
                    found =
                        layouts
                            .emplace(ch, make_layout(cr, std::string(1, ch), MONO, CHARACTER_SIZE))
                            .first;
                // Centred by its logical size: a character 0.6 wide moves in by (1 - 0.6) / 2 =
                // 0.2.
                const Extent size = extent_of(found->second.get());
                show(cr, found->second.get(), left + pos + (1 - size.width) / 2,
                     top + row + (1 - size.height) / 2, style::INK);
            }
        }
        cairo_restore(cr);
    }
}

} // namespace sheet
