// SPDX-License-Identifier: MIT
// The module typeset as the level's key, for reading at the table: the gamemaster's note, the
// roaming monsters as a table, and one block for each room (its name, description, monsters with
// boxes to tick off their hit points, treasure with containers and traps, traps, contents, stairs).
// Blocks are made of pieces that the page layout places one under another. They are handed on
// as they are made, so that a module of any size is never held whole as pieces.
#pragma once

#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <cairo.h>
#include <functional>
#include <string>

namespace sheet {

struct Piece {
    using Draw = std::function<void(cairo_t* cr, double x, double y)>;
    Piece() = default;
    Piece(double height_, Draw draw_) : height(height_), draw(std::move(draw_)) {}

    double height = 0; // with the space below it
    Draw draw;
    std::string link; // the destination a click on it leads to in a PDF, or empty
};

// A block as the pages are told of it, before its pieces.
struct KeyBlock {
    std::string anchor; // the destination's name in a PDF
    std::string title;  // its line in the PDF's outline
    std::string group;  // the outline's line it stands under ("Rooms"), or empty
    // The heading that opens the rest of a block too long for one page.
    std::function<Piece()> continued;
};

// What takes the key as it is made: each block, then its pieces one by one.
class KeyReader {
  public:
    virtual ~KeyReader() = default;
    virtual void begin_block(KeyBlock block) = 0;
    virtual void piece(Piece piece) = 0;
    virtual void end_block() = 0;
};

// What the key says that a lone level's sheet and a book of levels make differently.
struct KeySettings {
    double width = 0;        // points
    std::string anchors;     // before every destination's name, to tell one level's apart
    std::string stairs;      // where stairs lead; empty for the module's own words
    std::string stairs_link; // the destination the stairs' line leads to, or empty
};

// Makes the module's blocks, settings.width wide, in order; cr is the surface they will be
// drawn on. With the plan's joins, the entrance, the joins and each room's exits too.
void make_key(cairo_t* cr, const Level& level, const Plan* plan, const KeySettings& settings,
              KeyReader& to);

// The destinations a PDF gives the level's map and each room's entry.
std::string map_anchor(const KeySettings& settings);
std::string room_anchor(const KeySettings& settings, int number);

// Hit points up to this many get a box each; more get a line to write on.
constexpr int MAX_HIT_POINT_BOXES = 60;

} // namespace sheet
