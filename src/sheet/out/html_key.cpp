// SPDX-License-Identifier: MIT
#include "sheet/out/html_key.hpp"

#include "sheet/draw/entry_text.hpp"
#include "sheet/draw/guide.hpp"
#include "sheet/draw/key.hpp"
#include "sheet/out/html_text.hpp"

#include <algorithm>

namespace sheet {
namespace {

// Turns a level's module into the markup of the gamemaster's key. key_markup writes the note, the
// joins, the roaming monsters and the rooms in reading order into one Markup, and room_entry does
// the same for the parts of a room. Most parts return without output when they have nothing to
// say, so callers need not check. A heading depth is passed down and grows by one with each
// nesting; HTML has no heading below h6, so deeper ones stay at h6. Ids begin with the caller's
// prefix, and the map's links and the entries' labels rely on their exact form.
std::string heading_tag(int depth) {
    return "h" + std::to_string(std::min(depth, 6));
}

// A paragraph whose first words name what it is.
void labelled(Markup& out, const char* part, const char* label, const std::string& text) {
    // Each such paragraph has the class part and one of its own, so that the style sheet can
    // address them together or singly.
    out.open("p", {{"class", std::string("part ") + part}});
    out.element("strong", {}, label).text(" ").text(text);
    out.close("p");
}

void entry_heading(Markup& out, const Room& room, std::string_view ids, int depth) {
    const std::string number = std::to_string(room.number);
    const std::string tag = heading_tag(depth);
    // room_entry names this id in aria-labelledby, so the two must be spelled alike:
    // l2-room-7-title for room 7 under the prefix l2-.
    out.open(tag, {{"id", std::string(ids) + "room-" + number + "-title"}});
    // The button stands inside the heading, so the title can be pressed and still counts as a
    // heading.
    out.open(
        "button",
        {{"type", "button"}, {"class", "show"}, {"title", "Show room " + number + " on the map"}});
    out.element("span", {{"class", "number"}}, "Room " + number).text(" ");
    out.element("span", {{"class", "name"}}, room.empty ? "empty" : room.name);
    out.close("button").close(tag);
}

void entry_description(Markup& out, const Room& room) {
    if (room.description.empty()) return;
    out.element("p", {{"class", "description"}}, joined(room.description, " "));
}

// A monster's damage: a box for each hit point, or past the boxes a number to keep.
void damage_cell(Markup& out, const Room& room, std::size_t index, const Monster& monster) {
    // Names a monster by its room and its place there, from 1: the second monster of room 3 is
    // r3m2. It is unique only within a level, and another order of the monsters would give the
    // names to others.
    const std::string tick = "r" + std::to_string(room.number) + "m" + std::to_string(index + 1);
    // Both ends count: 1 and MAX_HIT_POINT_BOXES still get boxes, while 0 and anything above the
    // limit get a tally.
    const bool boxes = monster.hit_points >= 1 && monster.hit_points <= MAX_HIT_POINT_BOXES;
    out.open("td");
    // The span is written empty; the hit points travel in data-hp and the name of the tick in
    // data-tick.
    out.open("span", {{"class", boxes ? "boxes" : "tally"},
                      {"data-tick", tick},
                      {"data-hp", std::to_string(monster.hit_points)},
                      {"role", "group"},
                      {"aria-label", "Damage to " + monster.name}});
    out.close("span").close("td");
}

void glosses_of(Markup& out, const std::vector<Gloss>& glosses) {
    // Without this an empty dl would be left behind.
    if (glosses.empty()) return;
    out.open("dl", {{"class", "glosses"}});
    for (const auto& [name, gloss] : glosses)
        out.element("dt", {}, name).element("dd", {}, gloss);
    out.close("dl");
}

void entry_monsters(Markup& out, const Level& level, const Room& room) {
    if (room.monsters.empty()) return;
    out.open("table", {{"class", "monsters"}});
    out.element("caption", {}, "Monsters in room " + std::to_string(room.number));
    out.open("thead").open("tr");
    out.element("th", {{"scope", "col"}}, "Monster");
    out.open("th", {{"scope", "col"}}).element("abbr", {{"title", "armour rating"}}, "AR");
    out.close("th");
    out.open("th", {{"scope", "col"}}).element("abbr", {{"title", "hit points"}}, "HP");
    out.close("th");
    out.element("th", {{"scope", "col"}}, "Damage");
    out.close("tr").close("thead").open("tbody");
    // Counted by index because damage_cell makes the tick's name from the monster's place.
    for (std::size_t k = 0; k < room.monsters.size(); ++k) {
        const Monster& monster = room.monsters[k];
        out.open("tr");
        // The name is a row header, so a screen reader can say whose figures the other cells are.
        out.element("th", {{"scope", "row"}}, monster.name);
        out.element("td", {}, std::to_string(monster.ar));
        out.element("td", {}, std::to_string(monster.hit_points));
        damage_cell(out, room, k, monster);
        out.close("tr");
    }
    out.close("tbody").close("table");
    // After the table, since the explanations belong to the room's monsters together and not to
    // one row.
    glosses_of(out, room_glosses(level, room));
}

void entry_treasure(Markup& out, const Room& room, int depth) {
    if (room.treasure.empty()) return;
    out.open("div", {{"class", "part treasure"}});
    // One level below the room's own heading.
    out.element(heading_tag(depth + 1), {}, "Treasure");
    out.open("ul");
    for (const Treasure& heap : room.treasure) {
        std::string text = joined(heap.items, "; ");
        const std::string container = joined(heap.container, " ");
        // Items "10 gold; a ring" in "a chest" give "10 gold; a ring, in a chest"; a heap with no
        // items gives "In a chest", with a capital because it begins the line.
        if (!container.empty()) text += (text.empty() ? "In " : ", in ") + container;
        out.element("li", {}, text);
        // A trap is a list item of its own, right after the heap it guards.
        if (!heap.trap.empty())
            out.element("li", {{"class", "trapped"}}, "Trapped: " + joined(heap.trap, " "));
    }
    out.close("ul").close("div");
}

void entry_trap(Markup& out, const Room& room) {
    // The flag decides, not the text: a room marked as trapped gets the paragraph even if its trap
    // has no words.
    if (room.trapped) labelled(out, "trap", "Trap", joined(room.trap, " "));
}

void entry_contents(Markup& out, const Room& room) {
    if (!room.contents.empty()) labelled(out, "contents", "Contents", counted(room.contents));
}

void entry_stairs(Markup& out, const Room& room, std::string_view stairs) {
    // A book passes words that name its levels; without them the general sentence is used.
    if (room.stairs)
        labelled(out, "stairs", "Stairs",
                 stairs.empty() ? "leading to the surface or to a level below."
                                : std::string(stairs));
}

void entry_exits(Markup& out, const RoomExits* exits) {
    // exits is null when the plan's guide has no regions.
    if (exits != nullptr) labelled(out, "exits", "Exits", exits_text(*exits));
}

void room_entry(Markup& out, const Level& level, const Room& room, const RoomExits* exits,
                std::string_view stairs, std::string_view ids, int depth) {
    // The room links on the map lead to this id, so its form must stay the same as in
    // add_room_links.
    const std::string id = std::string(ids) + "room-" + std::to_string(room.number);
    // A tabindex of -1 lets a link or the script move the focus to the entry without making every
    // room a tab stop.
    out.open("article", {{"class", room.empty ? "room empty" : "room"},
                         {"id", id},
                         {"data-room", std::to_string(room.number)},
                         {"aria-labelledby", id + "-title"},
                         {"tabindex", "-1"}});
    entry_heading(out, room, ids, depth);
    entry_description(out, room);
    entry_exits(out, exits);
    entry_monsters(out, level, room);
    entry_treasure(out, room, depth);
    entry_trap(out, room);
    entry_contents(out, room);
    entry_stairs(out, room, stairs);
    out.close("article");
}

void note_section(Markup& out, const Level& level, int depth) {
    out.open("section", {{"class", "note"}});
    out.element(heading_tag(depth), {}, "The gamemaster\u2019s note");
    out.element("p", {}, level.note);
    out.close("section");
}

// Where the party comes in, where the stairs are and the passages the sheet suggests.
void joins_section(Markup& out, const Level& level, const Plan& plan, int depth) {
    out.open("section", {{"class", "joins"}});
    out.element(heading_tag(depth), {}, "Entrance and joins");
    for (const auto& [label, text] : guide_paragraphs(level, plan.guide, plan.joins)) {
        out.open("p");
        out.element("strong", {}, label);
        // The space keeps the label and its text apart, since the strong element adds none.
        out.text(" " + text);
        out.close("p");
    }
    if (!plan.guide.joins.empty()) {
        out.open("ul", {{"class", "join-list"}});
        for (const JoinEntry& join : plan.guide.joins)
            out.element("li", {}, join_text(join));
        out.close("ul");
    }
    out.close("section");
}

void roaming_section(Markup& out, const Level& level, int depth) {
    if (level.roaming.empty()) return;
    out.open("section", {{"class", "roaming"}});
    out.element(heading_tag(depth), {}, "Roaming monsters");
    out.open("table", {{"class", "roamers"}});
    out.open("thead").open("tr");
    out.element("th", {{"scope", "col"}}, "Roll");
    out.element("th", {{"scope", "col"}}, "Monster");
    out.open("th", {{"scope", "col"}}).element("abbr", {{"title", "armour rating"}}, "AR");
    out.close("th");
    out.element("th", {{"scope", "col"}}, "Hit dice");
    out.close("tr").close("thead").open("tbody");
    for (std::size_t k = 0; k < level.roaming.size(); ++k) {
        const Roamer& roamer = level.roaming[k];
        out.open("tr");
        // The roll is the monster's place in the list, from 1, so the order of level.roaming
        // carries meaning and must not be changed by sorting.
        out.element("td", {}, std::to_string(k + 1));
        out.element("th", {{"scope", "row"}}, roamer.name);
        out.element("td", {}, std::to_string(roamer.ar));
        out.element("td", {}, std::to_string(roamer.hit_dice));
        out.close("tr");
    }
    out.close("tbody").close("table");
    glosses_of(out, roaming_glosses(level));
    out.close("section");
}

} // namespace

std::string key_markup(const Level& level, const Plan& plan, std::string_view ids, int depth,
                       std::string_view stairs) {
    // A guide with no regions counts as none: the joins section is left out and the rooms get no
    // exits.
    const Guide* guide = plan.guide.regions > 0 ? &plan.guide : nullptr;
    Markup out;
    // Why the module is not whole closes the key, as on the PDF's; a file that ends after its
    // map has only that.
    auto incomplete = [&] {
        if (!level.incomplete.empty())
            out.element("p", {{"class", "incomplete"}}, level.incomplete);
    };
    // Without a header, roaming monsters or rooms there would be only empty headings, so the key
    // is just the reason, or an empty string if there is none.
    if (!level.header && level.roaming.empty() && level.rooms.empty()) {
        incomplete();
        return out.take();
    }
    note_section(out, level, depth);
    if (guide != nullptr) joins_section(out, level, plan, depth);
    roaming_section(out, level, depth);
    out.open("section", {{"class", "entries"}});
    out.element(heading_tag(depth), {}, "Rooms");
    // Entries sit one below the "Rooms" heading: at depth 2 that is h2 for Rooms, h3 for a room
    // and h4 for its treasure.
    for (const Room& room : level.rooms)
        room_entry(out, level, room, guide != nullptr ? guide->exits_of(room.number) : nullptr,
                   stairs, ids, depth + 1);
    out.close("section");
    incomplete();
    return out.take();
}

} // namespace sheet
