// SPDX-License-Identifier: MIT
#include "sheet/out/pdf.hpp"

#include "sheet/out/pages.hpp"

#include <map>

namespace sheet {
namespace {

// The map's page, portrait or landscape, and the picture laid out on it.
struct MapPage {
    double width;
    double height;
    PictureLayout layout;
};

// Lays the picture out on the paper both ways and keeps the one with the larger map square; equal
// squares stay portrait.
MapPage map_page(const SheetLevel& sheet, const Paper& paper) {
    auto fitted = [&](double width, double height) {
        // The footer's strip comes off the height alone, so the picture keeps clear of it
        // whichever way the page is turned.
        return MapPage{width, height,
                       page_layout(sheet.level, sheet.plan, PAGE_MARGIN, PAGE_MARGIN,
                                   width - 2 * PAGE_MARGIN, height - 2 * PAGE_MARGIN - PAGE_FOOTER,
                                   sheet.look)};
    };
    MapPage portrait = fitted(paper.width, paper.height);
    MapPage landscape = fitted(paper.height, paper.width);
    return landscape.layout.square > portrait.layout.square ? landscape : portrait;
}

// Each room's number on the map leads to its entry, over the box of its digits (a digit some
// 1.5 squares wide, the number 2.2 high) and a little more.
void link_rooms(PdfDocument& document, const SheetLevel& sheet, const PictureLayout& layout) {
    const double s = layout.square;
    for (const RoomMark& mark : sheet.plan.rooms) {
        // A number with no room in the level gets no link, as there is no room for an entry to
        // describe.
        if (sheet.level.room(mark.number) == nullptr) continue;
        // Number 12 has two digits, so its box is 1.5 * 2 + 0.6 = 3.6 squares wide and 2.8 high;
        // at 10 points a square that is 36 by 28 points.
        const double width = 1.5 * static_cast<double>(std::to_string(mark.number).size()) + 0.6;
        const double height = 2.8;
        // mark.at is the middle of the box, so half its size is taken off to reach the corner
        // before squares are scaled to points and moved to the map's place.
        document.link(room_anchor(sheet.key, mark.number),
                      layout.map_at.x + (mark.at.x - width / 2) * s,
                      layout.map_at.y + (mark.at.y - height / 2) * s, width * s, height * s);
    }
}

// Counting and drawing both take the key's width from here, so both lay it out alike.
KeySettings key_settings(const SheetLevel& sheet, const Paper& paper) {
    KeySettings settings = sheet.key;
    settings.width = paper.width - 2 * PAGE_MARGIN;
    return settings;
}

// Draws the key's pieces as they are placed, its blocks' destinations and outline's lines.
class KeyDrawer final : public PageDrawer {
  public:
    KeyDrawer(PdfDocument& document, std::string footer, int parent, int total)
        : document_(document), footer_(std::move(footer)), parent_(parent), total_(total) {}

    void block_at(const KeyBlock& block, double y) override {
        document_.destination(block.anchor, PAGE_MARGIN, y);
        int under = parent_;
        if (!block.group.empty()) {
            // The first block of a group makes the group's outline line, which leads to that
            // block; later blocks find it in groups_ and go under it. A block without a group goes
            // straight under parent_.
            auto group = groups_.find(block.group);
            if (group == groups_.end())
                group =
                    groups_
                        .emplace(block.group, document_.outline(parent_, block.group, block.anchor))
                        .first;
            under = group->second;
        }
        document_.outline(under, block.title, block.anchor);
    }

    void draw(const Piece& piece, double y) override {
        if (!piece.link.empty()) document_.begin_link(piece.link);
        piece.draw(document_.cr(), PAGE_MARGIN, y);
        if (!piece.link.empty()) document_.end_link();
    }

    void end_page() override { document_.end_page(footer_, total_); }

  private:
    PdfDocument& document_;
    std::string footer_;
    int parent_;
    int total_;
    std::map<std::string, int> groups_; // outline lines made for groups of blocks
};

// One page frame serves both passes: a bottom that differed between them could make the footer's
// total wrong.
KeyPages key_pages(const Paper& paper, PageDrawer* drawer) {
    return KeyPages(PAGE_MARGIN, paper.height - PAGE_MARGIN - PAGE_FOOTER, drawer);
}

std::string subject_of(const Level& level, const Plan& plan) {
    std::string what = plan.players ? "The players\u2019 map of dungeon level "
                                    : "The map and key of dungeon level ";
    return what + std::to_string(level.dungeon_level) + ", for characters of level " +
           std::to_string(level.character_level) + " or higher";
}

} // namespace

std::string footer_of(const Level& level) {
    return "Dungeon level " + std::to_string(level.dungeon_level) + " \u00b7 " + level.file;
}

// A players' copy is its map page alone. Otherwise the key is made once with no drawer, and its
// pages are added to the map's one; a key without blocks adds none.
int count_level_pages(PdfDocument& document, const SheetLevel& sheet) {
    if (sheet.plan.players) return 1;
    KeyPages pages = key_pages(document.paper(), nullptr);
    make_key(document.cr(), sheet.level, &sheet.plan, key_settings(sheet, document.paper()), pages);
    return 1 + pages.finish();
}

void write_level(PdfDocument& document, const SheetLevel& sheet, int parent, int total) {
    const Paper& paper = document.paper();
    const std::string footer = footer_of(sheet.level);
    const MapPage map = map_page(sheet, paper);
    document.set_page_size(map.width, map.height);
    document.destination(map_anchor(sheet.key), 0, 0);
    document.outline(parent, "Map", map_anchor(sheet.key));
    draw_picture(document.cr(), sheet.level, sheet.plan, map.layout);
    if (!sheet.plan.players) link_rooms(document, sheet, map.layout);
    document.end_page(footer, total);
    if (sheet.plan.players) return;

    // The map's page may lie sideways; the key's pages are upright again.
    document.set_page_size(paper.width, paper.height);
    KeyDrawer drawer(document, footer, parent, total);
    KeyPages pages = key_pages(paper, &drawer);
    make_key(document.cr(), sheet.level, &sheet.plan, key_settings(sheet, paper), pages);
    pages.finish();
}

// The total has to be known before the first footer is written, so the gamemaster's key is made
// twice: once to count its pages and once to draw them.
int write_pdf(const Level& level, const Plan& plan, const Paper& paper, const Sink& sink,
              const Look& look) {
    PdfDocument document(paper, sink, title_of(level), subject_of(level, plan));
    // The key settings start at their defaults; key_settings fills in the width.
    const SheetLevel sheet{level, plan, look, {}};
    const int total = count_level_pages(document, sheet);
    write_level(document, sheet, OUTLINE_ROOT, total);
    document.finish();
    return total;
}

} // namespace sheet
