// SPDX-License-Identifier: MIT
#include "sheet/draw/key.hpp"

#include "sheet/draw/entry_text.hpp"
#include "sheet/draw/guide.hpp"
#include "sheet/draw/style.hpp"
#include "sheet/draw/typeset.hpp"

#include <algorithm>
#include <memory>
#include <optional>

namespace sheet {
namespace {

using style::Colour;

// Sizes in points.
constexpr double BODY = 9.5;
constexpr double SMALL = 8;
constexpr double HEADING = 13;
constexpr double ROOM_HEADING = 11;
// Spaces after a piece are part of its height and not pieces of their own, which is why later code
// adds to the height of the last piece.
constexpr double AFTER_PARAGRAPH = 4;
constexpr double AFTER_BLOCK = 10;
constexpr double RULE_WIDTH = 0.5;
constexpr double CELL_PAD = 2;
constexpr double BULLET_INDENT = 11;

constexpr double BOX = 6.5; // a hit point's box
constexpr double BOX_GAP = 1.8;
// A full row is 169.6 points wide: the last box starts at 19 * 8.3 plus three extra gaps of 1.8,
// and is 6.5 wide. It is drawn in the Damage column, half the width of the key.
constexpr int BOXES_A_ROW = 20;

// Hands a block's pieces on as they are made, the last one kept back until the next comes so
// that the space below it can still grow.
class BlockOut {
  public:
    // The block begins at once, and only end() closes it, not the destructor. One BlockOut must
    // therefore be ended before the next is made on the same reader.
    BlockOut(KeyReader& to, KeyBlock block) : to_(to) { to_.begin_block(std::move(block)); }
    void add(Piece piece) {
        // A new piece pushes out the one before it, whose height is final from then on.
        if (held_) to_.piece(std::move(*held_));
        held_ = std::move(piece);
    }
    // Valid only between the first add() and end(), as there is no piece to refer to otherwise.
    Piece& last() { return *held_; }
    void end() {
        if (held_) to_.piece(std::move(*held_));
        // Moving out of an optional leaves it engaged, so it is emptied by hand.
        held_.reset();
        to_.end_block();
    }

  private:
    KeyReader& to_;
    std::optional<Piece> held_;
};

// Layouts are kept alive by the pieces that draw them.
using SharedLayout = std::shared_ptr<PangoLayout>;

// Takes the layout from its sole owner; LayoutUnref gives up the reference when the last closure
// that holds it is gone.
SharedLayout shared(Layout layout) {
    return SharedLayout(layout.release(), LayoutUnref{});
}

SharedLayout text_layout(cairo_t* cr, const std::string& text, const char* font, double size,
                         double width) {
    return shared(make_layout(cr, text, font, size, width));
}

// A paragraph whose first words (the label) are bold.
SharedLayout labelled(cairo_t* cr, const std::string& label, const std::string& text,
                      double width) {
    // The two spaces go in only when there are words on both sides of them, so a label alone, such
    // as "Treasure", has none trailing.
    std::string whole = label.empty() || text.empty() ? label + text : label + "  " + text;
    SharedLayout layout = text_layout(cr, whole, style::FONT, BODY, width);
    if (!label.empty()) {
        PangoAttrList* attributes = pango_attr_list_new();
        PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        bold->start_index = 0;
        // Pango counts attribute ranges in bytes of UTF-8, as size() does, so a label with
        // accented letters is still bold to its end.
        bold->end_index = static_cast<guint>(label.size());
        // The list takes over the attribute, which must not be freed here. The layout takes its
        // own reference to the list, so ours is dropped below.
        pango_attr_list_insert(attributes, bold);
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

// Measures now and draws later. The height is the text's plus the space after it, and the closure
// does not use it, so the height can grow without moving the text. Attributes must be set before
// this call, since bold words may wrap differently.
Piece paragraph(SharedLayout layout, Colour colour = style::INK, double after = AFTER_PARAGRAPH) {
    double height = extent_of(layout.get()).height + after;
    return {height, [layout, colour](cairo_t* cr, double x, double y) {
                show(cr, layout.get(), x, y, colour);
            }};
}

// A table: column widths, a row of headings, then the rows; each cell may draw more than text.
struct Column {
    std::string heading;
    double width;
};

// Missing cells are set as empty text. The optional extra draws in the last column and is called
// in two ways: with false it only returns the height it needs, with true it also draws.
Piece table_row(cairo_t* cr, const std::vector<Column>& columns,
                const std::vector<std::string>& cells, bool heading,
                std::function<double(cairo_t*, double, double, bool)> extra = {}) {
    std::vector<SharedLayout> layouts;
    double height = 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // The conditional makes a temporary string in either case, and binding it to a const
        // reference keeps it alive to the end of the pass.
        const std::string& text = k < cells.size() ? cells[k] : std::string();
        SharedLayout layout = text_layout(cr, text, heading ? style::FONT_BOLD : style::FONT,
                                          heading ? SMALL : BODY, columns[k].width - 2 * CELL_PAD);
        height = std::max(height, extent_of(layout.get()).height);
        layouts.push_back(layout);
    }
    // The last column may hold a drawing (the boxes) instead of text.
    double extra_x = 0;
    // Adds up every column but the last. For monsters at a width of 500 that is 180 + 35 + 35 =
    // 250, so the boxes start at 252 after the padding.
    for (std::size_t k = 0; k + 1 < columns.size(); ++k)
        extra_x += columns[k].width;
    // The measuring call passes a null context, so an extra must not touch cairo unless its last
    // argument is true.
    if (extra) height = std::max(height, extra(nullptr, 0, 0, false));
    height += 2 * CELL_PAD;
    // Copies everything, as the caller's columns and cells are gone by the time this runs. The
    // copied height is that of the row alone: space added later through last() falls below the
    // rule and does not move it.
    return {height, [=](cairo_t* c, double x, double y) {
                double at = x;
                for (std::size_t k = 0; k < columns.size(); ++k) {
                    show(c, layouts[k].get(), at + CELL_PAD, y + CELL_PAD,
                         heading ? style::MUTED : style::INK);
                    at += columns[k].width;
                }
                if (extra) extra(c, x + extra_x + CELL_PAD, y + CELL_PAD, true);
                cairo_save(c);
                cairo_set_source_rgb(c, style::GRID.r, style::GRID.g, style::GRID.b);
                cairo_set_line_width(c, RULE_WIDTH);
                // After the loop, at is the right edge of the table. The rule is lifted by its own
                // width to lie inside the row.
                cairo_move_to(c, x, y + height - RULE_WIDTH);
                cairo_line_to(c, at, y + height - RULE_WIDTH);
                cairo_stroke(c);
                cairo_restore(c);
            }};
}

// Boxes to tick off a monster's hit points, or a line to write on where there are too many.
std::function<double(cairo_t*, double, double, bool)> hit_point_boxes(int hit_points,
                                                                      double width) {
    // Returns the height used whether or not it draws, so both passes share one calculation and
    // cannot disagree.
    return [hit_points, width](cairo_t* cr, double x, double y, bool draw) {
        // A count below 1 also gets the line, as there would be no box to tick.
        if (hit_points > MAX_HIT_POINT_BOXES || hit_points < 1) {
            if (draw) {
                cairo_save(cr);
                cairo_set_source_rgb(cr, style::INK.r, style::INK.g, style::INK.b);
                cairo_set_line_width(cr, RULE_WIDTH);
                cairo_move_to(cr, x, y + BODY);
                cairo_line_to(cr, x + std::min(width - 2 * CELL_PAD, 160.0), y + BODY);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            return BODY + 2;
        }
        // Rounds up to whole rows: 23 hit points give (23 + 19) / 20 = 2 rows, and a height of 2 *
        // 8.3 + 1 = 17.6.
        int rows = (hit_points + BOXES_A_ROW - 1) / BOXES_A_ROW;
        if (draw) {
            cairo_save(cr);
            cairo_set_source_rgb(cr, style::INK.r, style::INK.g, style::INK.b);
            cairo_set_line_width(cr, RULE_WIDTH);
            for (int k = 0; k < hit_points; ++k) {
                // Box 7 lies at 7 * 8.3 = 58.1, and the one group of five before it moves it on by
                // 1.8 to 59.9. Box 20 starts the second row back at x.
                double bx = x + (k % BOXES_A_ROW) * (BOX + BOX_GAP);
                double by = y + 1 + (k / BOXES_A_ROW) * (BOX + BOX_GAP);
                // Every fifth box a little apart, for counting at a glance.
                bx += ((k % BOXES_A_ROW) / 5) * BOX_GAP;
                cairo_rectangle(cr, bx, by, BOX, BOX);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        return rows * (BOX + BOX_GAP) + 1;
    };
}

// The bold number is measured first, and the name wraps in what is left of the width, so a long
// name stays clear of the number. The same heading serves the top of a room and its continuation.
Piece room_heading(cairo_t* cr, const Room& room, double width, bool continued) {
    std::string head = "Room " + std::to_string(room.number);
    std::string name = room.empty ? "empty" : room.name;
    if (continued) name += " (continued)";
    SharedLayout bold = text_layout(cr, head, style::FONT_BOLD, ROOM_HEADING, -1);
    double head_width = extent_of(bold.get()).width + 8;
    SharedLayout rest = text_layout(cr, name, style::FONT, ROOM_HEADING, width - head_width);
    // The taller text decides. Of the space added, 4 points lie under the text and the 3 in the
    // return value lie between the rule and the text.
    double height = std::max(extent_of(bold.get()).height, extent_of(rest.get()).height) + 4;
    // Copied out so that the closure does not depend on room.
    const bool muted = room.empty;
    return {height + 3, [=](cairo_t* c, double x, double y) {
                cairo_save(c);
                cairo_set_source_rgb(c, style::INK.r, style::INK.g, style::INK.b);
                cairo_set_line_width(c, RULE_WIDTH);
                cairo_move_to(c, x, y);
                cairo_line_to(c, x + width, y);
                cairo_stroke(c);
                cairo_restore(c);
                show(c, bold.get(), x, y + 3, style::INK);
                show(c, rest.get(), x + head_width, y + 3, muted ? style::MUTED : style::INK);
            }};
}

void add_glosses(cairo_t* cr, const std::vector<Gloss>& glosses, double width, BlockOut& out) {
    for (const auto& [name, gloss] : glosses)
        out.add(paragraph(labelled(cr, name + ":", gloss, width), style::MUTED, 2));
    // Glosses stand 2 points apart, and the last is raised to the usual 4. With no glosses the
    // last piece belongs to the caller and is left as it is.
    if (!glosses.empty()) out.last().height += AFTER_PARAGRAPH - 2;
}

// Called only for a room with monsters. The column shares add up to 1, so a wider column must take
// its share from another.
void add_monsters(cairo_t* cr, const Level& level, const Room& room, double width, BlockOut& out) {
    std::vector<Column> columns = {{"Monster", width * 0.36},
                                   {"AR", width * 0.07},
                                   {"HP", width * 0.07},
                                   {"Damage", width * 0.50}};
    std::vector<std::string> headings;
    for (const Column& column : columns)
        headings.push_back(column.heading);
    out.add(table_row(cr, columns, headings, true));
    // The Damage cell is left empty because the hit point boxes are drawn in it.
    for (const Monster& monster : room.monsters)
        out.add(table_row(
            cr, columns,
            {monster.name, std::to_string(monster.ar), std::to_string(monster.hit_points), ""},
            false, hit_point_boxes(monster.hit_points, columns.back().width)));
    out.last().height += AFTER_PARAGRAPH;
    add_glosses(cr, room_glosses(level, room), width, out);
}

// A list item: a bullet, and its text indented beside it.
Piece bullet(cairo_t* cr, const std::string& text, double width, Colour colour, double after) {
    // The body wraps within its own narrower width, so its later lines stay indented and do not
    // run under the bullet.
    SharedLayout mark = text_layout(cr, "\u2022", style::FONT, BODY, -1);
    SharedLayout body = text_layout(cr, text, style::FONT, BODY, width - BULLET_INDENT);
    return {extent_of(body.get()).height + after, [=](cairo_t* c, double x, double y) {
                show(c, mark.get(), x + 2, y, colour);
                show(c, body.get(), x + BULLET_INDENT, y, colour);
            }};
}

// The heading "Treasure", then each heap with its container, its trap under it.
void add_treasure(cairo_t* cr, const Room& room, double width, BlockOut& out) {
    out.add(paragraph(labelled(cr, "Treasure", "", width), style::INK, 1));
    for (const Treasure& heap : room.treasure) {
        std::string text = joined(heap.items, "; ");
        std::string container = joined(heap.container, " ");
        // Items "gold" and "ring" in "a chest" read "gold; ring, in a chest"; a container without
        // items reads "In a chest".
        if (!container.empty()) text += (text.empty() ? "In " : ", in ") + container;
        // With a trap to follow, the heap leaves no space below, which keeps the two bullets
        // together; the trap then brings the 2 points.
        out.add(bullet(cr, text, width, style::INK, heap.trap.empty() ? 2 : 0));
        if (!heap.trap.empty())
            out.add(bullet(cr, "Trapped: " + joined(heap.trap, " "), width, style::SECRET, 2));
    }
    out.last().height += AFTER_PARAGRAPH - 2;
}

Piece heading(cairo_t* cr, const std::string& text, double width) {
    return paragraph(text_layout(cr, text, style::FONT_BOLD, HEADING, width), style::INK, 5);
}

std::string room_title(const Room& room) {
    return "Room " + std::to_string(room.number) + ": " + (room.empty ? "empty" : room.name);
}

// The first room's block opens with the heading of them all.
void room_block(cairo_t* cr, const Level& level, const Room& room, const RoomExits* exits,
                const KeySettings& settings, bool first, KeyReader& to) {
    const double width = settings.width;
    const std::string map = map_anchor(settings);
    // The last member makes the heading for a room that runs on. It refers to room instead of
    // copying it, so the level must outlive any use the reader makes of the block. It also carries
    // the link to the map, like the first heading.
    BlockOut out(to, {room_anchor(settings, room.number), room_title(room), "Rooms",
                      [cr, &room, width, map] {
                          Piece heading = room_heading(cr, room, width, true);
                          heading.link = map;
                          return heading;
                      }});
    if (first) out.add(heading(cr, "Rooms", width));
    out.add(room_heading(cr, room, width, false));
    out.last().link = map;
    if (!room.description.empty())
        out.add(
            paragraph(text_layout(cr, joined(room.description, " "), style::FONT, BODY, width)));
    // A null exits means there is no guide to the joins, and the room then has no Exits paragraph
    // at all.
    if (exits != nullptr) out.add(paragraph(labelled(cr, "Exits", exits_text(*exits), width)));
    if (!room.monsters.empty()) add_monsters(cr, level, room, width, out);
    if (!room.treasure.empty()) add_treasure(cr, room, width, out);
    if (room.trapped)
        out.add(paragraph(labelled(cr, "Trap", joined(room.trap, " "), width), style::SECRET));
    if (!room.contents.empty())
        out.add(paragraph(labelled(cr, "Contents", counted(room.contents), width)));
    if (room.stairs) {
        // The caller's words for where the stairs lead win over the general ones.
        const std::string where = settings.stairs.empty()
                                      ? "leading to the surface or to a level below."
                                      : settings.stairs;
        out.add(paragraph(labelled(cr, "Stairs", where, width)));
        out.last().link = settings.stairs_link;
    }
    // Whatever piece came last gets the space between rooms. The room heading is always added, so
    // there is one even for an empty room.
    out.last().height += AFTER_BLOCK;
    out.end();
}

// Needs a plan whose guide is filled in, which make_key checks first. The continuation closure
// copies the width, since settings is only borrowed.
void joins_block(cairo_t* cr, const Level& level, const Plan& plan, const KeySettings& settings,
                 KeyReader& to) {
    const double width = settings.width;
    BlockOut out(to, {settings.anchors + "joins", "Entrance and joins", "", [cr, width] {
                          return heading(cr, "Entrance and joins (continued)", width);
                      }});
    out.add(heading(cr, "Entrance and joins", width));
    for (const auto& [label, text] : guide_paragraphs(level, plan.guide, plan.joins))
        out.add(paragraph(labelled(cr, label, text, width)));
    // The returned vector lives until the loop ends and nobody else uses it, so its rows can be
    // moved out.
    for (Piece& row : join_rows(cr, plan.guide, BODY, width))
        out.add(std::move(row));
    out.last().height += AFTER_BLOCK;
    out.end();
}

} // namespace

// Everything that links to the map must use this name. With the prefix "a-" it is "a-map", and
// room 7 is "a-room-7", so different prefixes keep several keys apart.
std::string map_anchor(const KeySettings& settings) {
    return settings.anchors + "map";
}

std::string room_anchor(const KeySettings& settings, int number) {
    return settings.anchors + "room-" + std::to_string(number);
}

// Blocks go to the reader one at a time in reading order: note, joins, roaming monsters, rooms,
// then any notice that the level is incomplete. A null plan is allowed and leaves out the joins
// and the exits.
void make_key(cairo_t* cr, const Level& level, const Plan* plan, const KeySettings& settings,
              KeyReader& to) {
    // A file that ends after its map has no key: its map says why.
    if (!level.header && level.roaming.empty() && level.rooms.empty()) return;
    // A guide with no regions counts as no guide. This one pointer decides both the joins block
    // and the Exits paragraphs, so the two appear or vanish together.
    const Guide* guide = plan != nullptr && plan->guide.regions > 0 ? &plan->guide : nullptr;
    const double width = settings.width;
    BlockOut note(to, {settings.anchors + "note", "The gamemaster\u2019s note", "", {}});
    note.add(heading(cr, "The gamemaster\u2019s note", width));
    note.add(paragraph(text_layout(cr, level.note, style::FONT, BODY, width)));
    note.last().height += AFTER_BLOCK;
    note.end();
    if (guide != nullptr) joins_block(cr, level, *plan, settings, to);

    BlockOut roaming(to, {settings.anchors + "roaming", "Roaming monsters", "", {}});
    roaming.add(heading(cr, "Roaming monsters", width));
    std::vector<Column> columns = {{"", width * 0.06},
                                   {"Monster", width * 0.64},
                                   {"AR", width * 0.15},
                                   {"Hit dice", width * 0.15}};
    roaming.add(table_row(cr, columns, {"", "Monster", "AR", "Hit dice"}, true));
    // The first column numbers the roaming monsters from 1, in the order of the level's list.
    for (std::size_t k = 0; k < level.roaming.size(); ++k) {
        const Roamer& roamer = level.roaming[k];
        roaming.add(table_row(cr, columns,
                              {std::to_string(k + 1), roamer.name, std::to_string(roamer.ar),
                               std::to_string(roamer.hit_dice)},
                              false));
    }
    // Space is added in two steps around the glosses: 4 points part the table from them, and the 6
    // added after them make 10 below the last piece. Without glosses both go to the last row,
    // again 10 in all.
    roaming.last().height += AFTER_PARAGRAPH;
    add_glosses(cr, roaming_glosses(level), width, roaming);
    roaming.last().height += AFTER_BLOCK - AFTER_PARAGRAPH;
    roaming.end();

    // The first room is known by its address, which works only because the loop takes rooms by
    // reference. It gets the "Rooms" heading inside its own block, so the heading belongs to the
    // same block as the room.
    for (const Room& room : level.rooms)
        room_block(cr, level, room, guide != nullptr ? guide->exits_of(room.number) : nullptr,
                   settings, &room == &level.rooms.front(), to);
    // The same words serve as the block's title and as its text, set bold in the colour used for
    // traps.
    if (!level.incomplete.empty()) {
        BlockOut notice(to, {settings.anchors + "incomplete", level.incomplete, "", {}});
        notice.add(paragraph(text_layout(cr, level.incomplete, style::FONT_BOLD, BODY, width),
                             style::SECRET));
        notice.end();
    }
}

} // namespace sheet
