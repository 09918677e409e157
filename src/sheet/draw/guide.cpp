// SPDX-License-Identifier: MIT
#include "sheet/draw/guide.hpp"

#include "sheet/draw/typeset.hpp"

#include <algorithm>
#include <memory>

namespace sheet {
namespace {

// Puts the entrance, the stairs, the joins and a room's exits into English, and sets the list of
// joins as rows ready to draw. The wording is built from small phrase makers, so a place reads the
// same in the entrance paragraph as in the list of joins. Most of the work yields plain strings
// that know nothing of fonts or widths; join_rows then measures the text at once and leaves the
// drawing to a closure run later.
const char* way_name(Way way) {
    switch (way) {
    case Way::north:
        return "north";
    case Way::east:
        return "east";
    case Way::south:
        return "south";
    case Way::west:
        break;
    }
    return "west";
}

const char* compass_name(Compass toward) {
    // The order must follow the numbering of Compass, clockwise from north at 0, since the value
    // is used as an index without a range check.
    constexpr const char* NAMES[] = {"north", "north-east", "east", "south-east",
                                     "south", "south-west", "west", "north-west"};
    return NAMES[static_cast<int>(toward)];
}

// A room number of 0 means the place is no numbered room, and near 0 means there is no room to
// tell it by, which leaves its map cell. A chamber with near 5 and toward east reads "the chamber
// east of room 5".
std::string place_text(const Place& place) {
    if (place.room != 0) return "room " + std::to_string(place.room);
    const std::string what = place.chamber ? "the chamber" : "the passage";
    if (place.near == 0)
        return what + " in map row " + std::to_string(place.row) + ", column " +
               std::to_string(place.col);
    return what + " " + compass_name(place.toward) + " of room " + std::to_string(place.near);
}

// "1", "1 and 2", "1, 2 and 3".
std::string listed(const std::vector<std::string>& items) {
    // An empty list gives an empty string.
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
        text += items[k];
    }
    return text;
}

// Reads guide.entrance without a check, so the caller must know that it is set, as
// guide_paragraphs does.
std::string entrance_text(const Guide& guide) {
    const std::string place = place_text(*guide.entrance);
    std::string text;
    switch (guide.entrance_end) {
    case EndKind::bar:
        text = "the bar that closes " + place;
        break;
    case EndKind::dead_end:
        text = "the dead end of " + place;
        break;
    case EndKind::mouth:
        text = "the open end of " + place;
        break;
    case EndKind::wall:
        text = "the wall of " + place;
        break;
    }
    return text + ", where the arrow on the map points in.";
}

std::string exit_text(const Exit& exit) {
    std::string text = way_name(exit.way);
    // Only a join carries a number. With join 3 to the south, a doorway reads "south doorway (J3)"
    // and a passage "south passage (to J3)".
    switch (exit.kind) {
    case ExitKind::passage:
        text += " passage";
        break;
    case ExitKind::door:
        text += " door";
        break;
    case ExitKind::secret_door:
        text += " secret door";
        break;
    case ExitKind::door_secret_beyond:
        text += " door (a secret door on the far side)";
        break;
    case ExitKind::join:
        text += exit.doorway ? " doorway (J" + std::to_string(exit.join) + ")"
                             : " passage (to J" + std::to_string(exit.join) + ")";
        break;
    }
    if (exit.off_map) text += " (off the map)";
    return text;
}

// What the joins could not do as the others: squeeze through the rock, wade, or reach a region
// at all.
std::string odd_joins_text(const Guide& guide) {
    // Doorways are left out because the sentence speaks of passages through the rock. Every
    // sentence here starts with a space, as it follows one already ended.
    const bool narrow = std::any_of(guide.joins.begin(), guide.joins.end(),
                                    [](const JoinEntry& j) { return j.narrow && !j.doorway; });
    const bool wades = std::any_of(guide.joins.begin(), guide.joins.end(),
                                   [](const JoinEntry& j) { return j.wades; });
    std::string text;
    if (narrow)
        text += " Where the rock leaves no room for a passage as wide as the map's own, a join is "
                "one square wide.";
    if (wades)
        text += " Where no passage through the rock reaches a region, a join crosses the water.";
    // One region left gives "1 region stays apart" and "reaches it."; two give "2 regions stay
    // apart" and "reaches them."
    if (guide.unjoined > 0)
        text += " " + std::to_string(guide.unjoined) +
                (guide.unjoined == 1 ? " region stays" : " regions stay") +
                " apart: no passage through the rock or across the water reaches " +
                (guide.unjoined == 1 ? "it." : "them.");
    return text;
}

// "These 25 joins, 22 passages through the rock and 3 doorways through a wall, join": a join
// between regions that share a wall is a doorway alone.
std::string joins_told(const Guide& guide) {
    // The result stops at the verb: guide_paragraphs goes on with "them into one dungeon", so a
    // change of wording must fit both.
    const auto doorways =
        static_cast<std::size_t>(std::count_if(guide.joins.begin(), guide.joins.end(),
                                               [](const JoinEntry& join) { return join.doorway; }));
    const std::size_t passages = guide.joins.size() - doorways;
    static const std::string ROCK = " through the rock";
    static const std::string WALL = " through a wall";
    auto counted = [](std::size_t n, const char* one, const char* more) {
        return std::to_string(n) + " " + (n == 1 ? one : more);
    };
    // A lone join takes the singular verb "joins", and doorways, here 0 or 1, tells which sort it
    // is.
    if (guide.joins.size() == 1)
        return std::string("This ") + (doorways == 1 ? "doorway" + WALL : "passage" + ROCK) +
               " joins";
    // With a single sort of join the total would repeat its count, so the total is given only when
    // both sorts occur.
    if (doorways == 0) return "These " + counted(passages, "passage", "passages") + ROCK + " join";
    if (passages == 0) return "These " + counted(doorways, "doorway", "doorways") + WALL + " join";
    return "These " + std::to_string(guide.joins.size()) + " joins, " +
           counted(passages, "passage", "passages") + ROCK + " and " +
           counted(doorways, "doorway", "doorways") + WALL + ", join";
}

using SharedLayout = std::shared_ptr<PangoLayout>;

// Moves the layout from its sole owner to a shared one, so that copies of a drawing closure can
// hold the same layout; the last of them to go unrefs it.
SharedLayout shared_layout(cairo_t* cr, const std::string& text, double size, double width) {
    return SharedLayout(make_layout(cr, text, style::FONT, size, width).release(), LayoutUnref{});
}

} // namespace

std::string join_text(const JoinEntry& join) {
    std::string from = place_text(join.from);
    std::string to = place_text(join.to);
    // Two pieces told by the same room read alike: their map cells tell them apart.
    auto cell = [](const Place& place) {
        return " (map row " + std::to_string(place.row) + ", column " + std::to_string(place.col) +
               ")";
    };
    // Compares the words, not the places: two different cells may both read "the passage north of
    // room 4". Places told by their cells already differ wherever the cells do.
    if (from == to) {
        from += cell(join.from);
        to += cell(join.to);
    }
    std::string text = "J" + std::to_string(join.number) + ": from " + from + " to " + to + ", ";
    // A doorway has no run of squares, so it ends here without length, width or water.
    if (join.doorway) return text + "a doorway through the wall between them";
    text += std::to_string(join.length) + (join.length == 1 ? " square" : " squares");
    if (join.narrow) text += ", one square wide";
    if (join.wades) text += ", across water";
    return text;
}

// Paragraphs come out in the order the key prints them. Entrance and Stairs are left out when the
// guide has none, while Joins is always there, even if only to say that none is needed.
std::vector<std::pair<std::string, std::string>>
guide_paragraphs(const Level& level, const Guide& guide, JoinMode mode) {
    std::vector<std::pair<std::string, std::string>> out;
    if (guide.entrance) out.emplace_back("Entrance", entrance_text(guide));
    if (!guide.stairs.empty()) {
        std::vector<std::string> rooms;
        for (int room : guide.stairs)
            rooms.push_back(std::to_string(room));
        // The number is that of the next level down: on dungeon level 3 the stairs lead to the
        // entrance of level 4.
        out.emplace_back("Stairs", std::string(rooms.size() == 1 ? "in room " : "in rooms ") +
                                       listed(rooms) +
                                       ": they lead to the entrance of dungeon level " +
                                       std::to_string(level.dungeon_level + 1) + ".");
    }
    std::string joins;
    if (guide.regions <= 1) {
        joins = "every room and passage of the map reaches every other; no join is needed.";
    } else {
        joins = "the map falls into " + std::to_string(guide.regions) +
                " regions that do not reach one another. ";
        joins += joins_told(guide) + " them into one dungeon, numbered from the entrance outwards";
        joins += mode == JoinMode::suggest ? ", drawn on the map in violet with dashed walls."
                                           : ", drawn on the map as its own passages.";
        joins += odd_joins_text(guide);
    }
    out.emplace_back("Joins", joins);
    return out;
}

std::vector<Piece> join_rows(cairo_t* cr, const Guide& guide, double size, double width) {
    constexpr double GUTTER = 12;
    // At a width of 500 each column gets (500 - 12) / 2 = 244 points, and the second starts at
    // 256.
    const double column = (width - GUTTER) / 2;
    std::vector<Piece> rows;
    // Joins read across, J1 beside J2 and J3 under J1. An odd count leaves one cell in the last
    // row, which the min below keeps from reading past the end.
    for (std::size_t k = 0; k < guide.joins.size(); k += 2) {
        std::vector<SharedLayout> cells;
        double height = 0;
        for (std::size_t j = k; j < std::min(k + 2, guide.joins.size()); ++j) {
            cells.push_back(shared_layout(cr, join_text(guide.joins[j]), size, column));
            // The taller of the two cells sets the height of the row, so a join that wraps does
            // not run into the row under it.
            height = std::max(height, extent_of(cells.back().get()).height);
        }
        // The layouts are captured by value: the closure runs after this loop has dropped its own
        // cells, and its shared pointers keep them alive. The 2 points added are the space between
        // rows.
        rows.push_back({height + 2, [cells, column](cairo_t* c, double x, double y) {
                            for (std::size_t j = 0; j < cells.size(); ++j)
                                show(c, cells[j].get(),
                                     x + static_cast<double>(j) * (column + GUTTER), y, style::INK);
                        }});
    }
    return rows;
}

// Exits are parted by semicolons because one exit's words may hold brackets of their own.
std::string exits_text(const RoomExits& exits) {
    if (exits.exits.empty()) return "none.";
    std::vector<std::string> parts;
    std::vector<std::string> joins;
    for (const Exit& exit : exits.exits) {
        parts.push_back(exit_text(exit));
        if (exit.kind == ExitKind::join) joins.push_back("J" + std::to_string(exit.join));
    }
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    text += ".";
    // A room whose one exit is J3 to the south ends "south passage (to J3). Reached only through
    // J3."
    if (exits.only_joins()) text += " Reached only through " + listed(joins) + ".";
    return text;
}

} // namespace sheet
