// SPDX-License-Identifier: MIT
#include "sheet/out/html_map.hpp"

#include "dlev/shapes.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet/out/html_text.hpp"
#include "sheet/out/svg.hpp"

#include <cstdio>

namespace sheet {
namespace {

// Draws a level's map as SVG that can stand inside a web page. map_markup has cairo draw the
// players' picture and, when a gamemaster's plan is given, that one too, each into a string
// through picture_svg. scoped_svg then drops the XML declaration and puts a prefix on ids and
// references, so that several pictures can share a page. For the gamemaster, transparent to the
// pictures themselves, a layer of links over the rooms comes last and leads to the key's entries.
std::string picture_svg(const Level& level, const Plan& plan, const PictureLayout& layout) {
    std::string svg;
    write_svg(
        layout.width, layout.height, [&](cairo_t* cr) { draw_picture(cr, level, plan, layout); },
        [&](const char* bytes, std::size_t length) { svg.append(bytes, length); });
    return svg;
}

// A tag of the picture with its ids and references scoped.
void scope_tag(std::string_view tag, std::string_view prefix, std::string& out) {
    // A mark ends exactly where a name begins, so the prefix can go right behind it. With the
    // prefix l1-gm-, id="a" becomes id="l1-gm-a" and url(#a) becomes url(#l1-gm-a), which keeps
    // them in step.
    static constexpr std::string_view MARKS[] = {" id=\"", "href=\"#", "url(#"};
    std::size_t at = 0;
    while (at < tag.size()) {
        std::size_t next = std::string_view::npos;
        std::size_t length = 0;
        for (std::string_view mark : MARKS) {
            std::size_t found = tag.find(mark, at);
            // Picks the earliest mark in the rest of the tag. npos is the largest value, so a mark
            // that is not found never wins.
            if (found < next) {
                next = found;
                length = mark.size();
            }
        }
        if (next == std::string_view::npos) break;
        out.append(tag.substr(at, next + length - at));
        out.append(prefix);
        at = next + length;
    }
    out.append(tag.substr(at));
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The outline of a room's floor in the picture's units.
std::string room_outline(const Cell& cell, int row, int col, const PictureLayout& layout) {
    const dlev::TileShape& shape = dlev::tile_shape(cell.tile);
    std::string points;
    for (const dlev::Vertex& vertex : shape.floor) {
        // Rows and columns count from 1: a tile in column 3 starts 2 * TILE_SQUARES squares from
        // the map's left edge. The vertex is in squares too, so the sum is scaled once.
        const double x = ((col - 1) * dlev::TILE_SQUARES + vertex.at.x) * layout.square;
        const double y = ((row - 1) * dlev::TILE_SQUARES + vertex.at.y) * layout.square;
        if (!points.empty()) points += ' ';
        // map_at is already in the picture's units and is added after the scaling.
        points += number(layout.map_at.x + x) + ',' + number(layout.map_at.y + y);
    }
    return points;
}

// A link over every numbered room to its entry.
void add_room_links(const Level& level, const PictureLayout& layout, std::string_view ids,
                    Markup& out) {
    out.open("g", {{"class", "room-links"}});
    for (int r = 1; r <= level.map.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const Cell& cell = level.map.at(r, c);
            // Skips cells outside any room, and numbers the level has no room for, whose link
            // would have no entry to lead to. A room of several cells gets a link for each.
            if (cell.room == 0 || level.room(cell.room) == nullptr) continue;
            const std::string name = "Room " + std::to_string(cell.room);
            out.open("a", {{"class", "room"},
                           {"href", "#" + std::string(ids) + "room-" + std::to_string(cell.room)},
                           {"data-room", std::to_string(cell.room)},
                           {"aria-label", name}});
            out.element("title", {}, name);
            out.open("polygon", {{"points", room_outline(cell, r, c, layout)}}).close("polygon");
            out.close("a");
        }
    }
    out.close("g");
}

} // namespace

std::string scoped_svg(std::string_view svg, std::string_view prefix) {
    if (svg.substr(0, 5) == "<?xml") {
        std::size_t end = svg.find("?>");
        // A declaration that never closes takes the whole text with it, and the result is empty.
        svg.remove_prefix(end == std::string_view::npos ? svg.size() : end + 2);
    }
    std::string out;
    // An eighth more than the source, to spare most reallocations as prefixes are added.
    out.reserve(svg.size() + svg.size() / 8);
    std::size_t at = 0;
    while (at < svg.size()) {
        std::size_t open = svg.find('<', at);
        if (open == std::string_view::npos) break;
        std::size_t close = svg.find('>', open);
        // An unclosed last tag is taken to run to the end of the text.
        if (close == std::string_view::npos) close = svg.size() - 1;
        // Text between tags is copied unchanged; only tags are searched for names.
        out.append(svg.substr(at, open - at));
        scope_tag(svg.substr(open, close + 1 - open), prefix, out);
        at = close + 1;
    }
    out.append(svg.substr(std::min(at, svg.size())));
    return out;
}

std::string map_markup(const Level& level, const Plan* gamemaster, const Plan& players, int grid,
                       std::string_view ids, const Look& look) {
    // The players' layout sets the size of the whole SVG and the place of the room links, in the
    // gamemaster's page as well.
    const PictureLayout layout = raster_layout(level, players, grid, look);
    const std::string name = title_of(level);
    Markup out;
    out.open("svg", {{"class", "map"},
                     {"viewBox", "0 0 " + number(layout.width) + " " + number(layout.height)},
                     {"preserveAspectRatio", "xMidYMid meet"},
                     {"role", "group"},
                     {"aria-label", "Map of " + name}});
    out.open("g", {{"class", "zoom"}});
    if (gamemaster != nullptr) {
        const PictureLayout own = raster_layout(level, *gamemaster, grid, look);
        out.open("g", {{"class", "picture gm"}, {"aria-hidden", "true"}});
        // Two pictures from cairo can use the same ids, so gm- and pl- keep them apart within a
        // level, and ids does so between the levels of a book.
        out.raw(scoped_svg(picture_svg(level, *gamemaster, own), std::string(ids) + "gm-"));
        out.close("g");
    }
    out.open("g", {{"class", "picture players"}, {"aria-hidden", "true"}});
    out.raw(scoped_svg(picture_svg(level, players, layout), std::string(ids) + "pl-"));
    out.close("g");
    // SVG paints later elements on top, so the links must follow the pictures to receive the
    // clicks. They also carry the names for screen readers, from which the pictures are hidden.
    if (gamemaster != nullptr) add_room_links(level, layout, ids, out);
    out.close("g").close("svg");
    return out.take();
}

} // namespace sheet
