// SPDX-License-Identifier: MIT
#include "sheet/out/book.hpp"

#include "sheet/draw/style.hpp"
#include "sheet/draw/typeset.hpp"
#include "sheet/out/pdf.hpp"

#include <algorithm>
#include <numeric>

namespace sheet {
namespace {

// Sizes in points.
constexpr double MAKER_SIZE = 12;
// Font sizes and row heights are set separately: a larger LIST_SIZE or ENTRY_SIZE needs a look at
// LIST_ROW or ENTRY_ROW, or the rows run into one another.
constexpr double TITLE_SIZE = 26;
constexpr double SUBTITLE_SIZE = 12;
constexpr double LIST_SIZE = 9.5;
constexpr double LIST_ROW = 14;
constexpr std::size_t LIST_COLUMNS = 3;
constexpr double HEADING_SIZE = 16;
constexpr double HEADING_ROOM = 34; // the contents' heading with the space below it
constexpr double ENTRY_SIZE = 10.5;
constexpr double NOTE_SIZE = 8;
// Holds two lines of text: the entry at the top and its note 1.45 times ENTRY_SIZE, about 15
// points, below.
constexpr double ENTRY_ROW = 32;

// Gives the first match when two files hold the same dungeon level, and entries.size() when none
// does; callers compare with that before they index.
std::size_t find_level(const std::vector<BookEntry>& entries, int dungeon_level) {
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].dungeon_level == dungeon_level) return k;
    return entries.size();
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "levels 1 to 3", "levels 2, 5 and 6", "level 4".
std::string levels_text(const std::vector<BookEntry>& entries) {
    // There must be at least one entry, since the first and last are read below.
    if (entries.size() == 1) return "level " + std::to_string(entries[0].dungeon_level);
    bool running = true;
    // Running means that the levels rise by one in the order given: 1, 2, 3 do, but 3, 2, 1 do not
    // and are listed singly.
    for (std::size_t k = 1; k < entries.size(); ++k)
        running = running && entries[k].dungeon_level == entries[k - 1].dungeon_level + 1;
    if (running)
        return "levels " + std::to_string(entries.front().dungeon_level) + " to " +
               std::to_string(entries.back().dungeon_level);
    // A longer list is cut to its lowest and highest level, whatever the order and gaps: 1, 2, 3,
    // 4, 5, 6, 8 gives "levels from 1 to 8".
    if (entries.size() > 6) {
        auto [low, high] = std::minmax_element(entries.begin(), entries.end(),
                                               [](const BookEntry& a, const BookEntry& b) {
                                                   return a.dungeon_level < b.dungeon_level;
                                               });
        return "levels from " + std::to_string(low->dungeon_level) + " to " +
               std::to_string(high->dungeon_level);
    }
    std::string text = "levels ";
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k > 0) text += k + 1 == entries.size() ? " and " : ", ";
        text += std::to_string(entries[k].dungeon_level);
    }
    return text;
}

// The order of the entries does not matter: 3, 5, 4 gives "level 3 to 5", and equal levels give
// one number. An empty list is not allowed, as both results are dereferenced.
std::string characters_text(const std::vector<BookEntry>& entries) {
    auto [low, high] = std::minmax_element(entries.begin(), entries.end(),
                                           [](const BookEntry& a, const BookEntry& b) {
                                               return a.character_level < b.character_level;
                                           });
    std::string text = "for characters of level " + std::to_string(low->character_level);
    if (high->character_level != low->character_level)
        text += " to " + std::to_string(high->character_level);
    return text;
}

std::string book_title(const std::vector<BookEntry>& entries) {
    return entries.size() == 1 ? "A dungeon of one level"
                               : "A dungeon of " + std::to_string(entries.size()) + " levels";
}

// The layout gets no width, so the text is not wrapped; its measured width sets the left edge.
void centred_line(PdfDocument& document, const std::string& text, const char* font, double size,
                  double y, style::Colour colour) {
    Layout layout = make_layout(document.cr(), text, font, size);
    const Extent extent = extent_of(layout.get());
    show(document.cr(), layout.get(), (document.page_width() - extent.width) / 2, y, colour);
}

void draw_title_page(PdfDocument& document, const std::vector<BookEntry>& entries) {
    const double width = document.page_width() - 2 * PAGE_MARGIN;
    double y = document.page_height() * 0.2;
    centred_line(document, "Vorlantic Quennick", style::FONT, MAKER_SIZE, y, style::MUTED);
    y += MAKER_SIZE * 2;
    centred_line(document, book_title(entries), style::FONT_BOLD, TITLE_SIZE, y, style::INK);
    y += TITLE_SIZE * 1.6;
    std::string about = "Dungeon " + levels_text(entries) + ", " + characters_text(entries);
    // This line can be long, so it gets the page's width to wrap in. The list below starts from
    // its measured height, not from a fixed step.
    Layout subtitle = make_layout(document.cr(), about, style::FONT, SUBTITLE_SIZE, width);
    pango_layout_set_alignment(subtitle.get(), PANGO_ALIGN_CENTER);
    show(document.cr(), subtitle.get(), PAGE_MARGIN, y, style::INK);
    y += extent_of(subtitle.get()).height + SUBTITLE_SIZE * 2;

    // The levels in columns, as many as the page holds; the contents name every one.
    const double bottom = document.page_height() - PAGE_MARGIN - PAGE_FOOTER;
    // At least one row, even when the text above leaves no room, so the divisions below never
    // divide by 0.
    const int rows = std::max(1, static_cast<int>((bottom - y) / LIST_ROW));
    // One column while the page holds them so, up to three when it does not.
    const std::size_t rows_held = static_cast<std::size_t>(rows);
    // The division rounds up: with 40 rows to a column, 50 levels take 2 columns and 200 would
    // take 5, held to 3.
    const std::size_t columns =
        std::clamp<std::size_t>((entries.size() + rows_held - 1) / rows_held, 1, LIST_COLUMNS);
    const std::size_t cells = rows_held * columns;
    const std::size_t used = std::min(entries.size(), cells);
    // When the levels do not fit, the last cell is given up for the line that counts the rest: 130
    // levels in 120 cells list 119, then "and 11 more".
    const std::size_t listed = entries.size() <= cells ? entries.size() : cells - 1;
    // Evens out the columns: 50 levels in 2 columns stand 25 and 25, not 40 and 10.
    const std::size_t used_rows = (used + columns - 1) / columns;
    const double column = width / LIST_COLUMNS;
    // A column is a third of the width however many are used, so one or two are moved in to stand
    // centred.
    const double left = PAGE_MARGIN + (width - static_cast<double>(columns) * column) / 2;
    for (std::size_t k = 0; k < used; ++k) {
        std::string text =
            k < listed
                ? "Level " + std::to_string(entries[k].dungeon_level) +
                      " \u00b7 characters of level " + std::to_string(entries[k].character_level)
                : "\u2026 and " + std::to_string(entries.size() - listed) + " more in the contents";
        Layout cell = make_layout(document.cr(), text, style::FONT, LIST_SIZE, column - 6);
        pango_layout_set_ellipsize(cell.get(), PANGO_ELLIPSIZE_END);
        if (columns == 1) pango_layout_set_alignment(cell.get(), PANGO_ALIGN_CENTER);
        // Cells fill downwards, then across: with 25 rows used, k = 30 is the second column's
        // sixth row.
        const double x = left + static_cast<double>(k / used_rows) * column;
        show(document.cr(), cell.get(), x, y + static_cast<double>(k % used_rows) * LIST_ROW,
             style::INK);
    }
}

// Both contents_pages and draw_contents count with this, and they must agree: the levels' page
// numbers are worked out before the contents are drawn. Room for 650 points gives 20 rows.
int rows_a_page(const Paper& paper) {
    const double room = paper.height - 2 * PAGE_MARGIN - PAGE_FOOTER - HEADING_ROOM;
    return std::max(1, static_cast<int>(room / ENTRY_ROW));
}

// Rounds up: 41 entries at 20 rows take 3 pages.
int contents_pages(std::size_t entries, const Paper& paper) {
    const std::size_t rows = static_cast<std::size_t>(rows_a_page(paper));
    return static_cast<int>((entries + rows - 1) / rows);
}

// The last page is included: first 5 and count 3 give pages 5 to 7.
std::string pages_text(int first, int count) {
    return count == 1
               ? "page " + std::to_string(first)
               : "pages " + std::to_string(first) + "\u2013" + std::to_string(first + count - 1);
}

// What is kept of a level between the passes over the files, in place of the level itself. The
// page numbers stay 0 until write_book has counted the pages.
struct Part {
    BookEntry entry;
    KeySettings key;
    int first_page = 0;
    int pages = 0;
};

void draw_contents_entry(PdfDocument& document, const Part& part, bool players, double y) {
    cairo_t* cr = document.cr();
    const double width = document.page_width() - 2 * PAGE_MARGIN;
    const BookEntry& e = part.entry;
    // Laid out before the entry's line, which gets only the width that the number leaves.
    Layout number = make_layout(cr, std::to_string(part.first_page), style::FONT_BOLD, ENTRY_SIZE);
    const double number_width = extent_of(number.get()).width;
    // The two spaces after the dungeon level mark where the bold type ends, as the search below
    // looks for them. For level 12 that is byte 16.
    std::string line = "Dungeon level " + std::to_string(e.dungeon_level) +
                       "  for characters of level " + std::to_string(e.character_level) +
                       " or higher \u00b7 " + plural(e.rooms, "room", "rooms");
    Layout entry = make_layout(cr, line, style::FONT, ENTRY_SIZE, width - number_width - 12);
    pango_layout_set_ellipsize(entry.get(), PANGO_ELLIPSIZE_END);
    PangoAttrList* attributes = pango_attr_list_new();
    PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
    bold->start_index = 0;
    bold->end_index = static_cast<guint>(line.find("  "));
    // The list takes over the attribute, and the layout keeps its own reference to the list, so
    // only the list is released here.
    pango_attr_list_insert(attributes, bold);
    pango_layout_set_attributes(entry.get(), attributes);
    pango_attr_list_unref(attributes);
    std::string where = e.file + " \u00b7 the map on page " + std::to_string(part.first_page);
    // A level's first page is its map and the rest its key: 4 pages from page 5 put the key on
    // pages 6 to 8.
    if (!players) where += ", the key on " + pages_text(part.first_page + 1, part.pages - 1);
    Layout note = make_layout(cr, where, style::FONT, NOTE_SIZE, width);
    // Cut in the middle, so that a long file name loses its inside and the page numbers at the end
    // stay readable.
    pango_layout_set_ellipsize(note.get(), PANGO_ELLIPSIZE_MIDDLE);
    document.link(map_anchor(part.key), PAGE_MARGIN, y, width, ENTRY_ROW - 6);
    show(cr, entry.get(), PAGE_MARGIN, y, style::INK);
    show(cr, number.get(), PAGE_MARGIN + width - number_width, y, style::INK);
    show(cr, note.get(), PAGE_MARGIN, y + ENTRY_SIZE * 1.45, style::MUTED);
}

void draw_contents(PdfDocument& document, const std::vector<Part>& parts, bool players,
                   const std::string& footer, int total) {
    const int rows = rows_a_page(document.paper());
    document.destination("contents", 0, 0);
    document.outline(OUTLINE_ROOT, "Contents", "contents");
    // Takes one page's worth of parts at a time; the heading is drawn again on each page, which
    // HEADING_ROOM allows for.
    for (std::size_t first = 0; first < parts.size(); first += static_cast<std::size_t>(rows)) {
        Layout heading =
            make_layout(document.cr(), first == 0 ? "Contents" : "Contents (continued)",
                        style::FONT_BOLD, HEADING_SIZE);
        show(document.cr(), heading.get(), PAGE_MARGIN, PAGE_MARGIN, style::INK);
        double y = PAGE_MARGIN + HEADING_ROOM;
        for (std::size_t k = first; k < parts.size() && k < first + static_cast<std::size_t>(rows);
             ++k, y += ENTRY_ROW)
            draw_contents_entry(document, parts[k], players, y);
        document.end_page(footer, total);
    }
}

} // namespace

// With levels 1, 2 and 3, the first gives "down to level 2, or up to the surface." and the last
// "up to level 2." The surface needs no entry, so level 1 alone still has a line.
std::string stairs_of(const std::vector<BookEntry>& entries, std::size_t k) {
    const int d = entries[k].dungeon_level;
    std::string down;
    std::string up;
    if (find_level(entries, d + 1) < entries.size())
        down = "down to level " + std::to_string(d + 1);
    if (d == 1)
        up = "up to the surface";
    else if (find_level(entries, d - 1) < entries.size())
        up = "up to level " + std::to_string(d - 1);
    if (down.empty() && up.empty()) return "";
    if (down.empty()) return up + ".";
    if (up.empty()) return down + ".";
    return down + ", or " + up + ".";
}

// The line has one link though it may name two levels, so the level below wins.
std::size_t stairs_target(const std::vector<BookEntry>& entries, std::size_t k) {
    const int d = entries[k].dungeon_level;
    std::size_t below = find_level(entries, d + 1);
    return below < entries.size() ? below : find_level(entries, d - 1);
}

// Reads each file three times: for the front pages' facts, to count pages, and to draw. The files,
// load and plan_of must give the same result each time, or the printed page numbers go wrong. At
// least one file is needed.
int write_book(const std::vector<std::string>& files, const LevelLoader& load,
               const PlanMaker& plan_of, const BookSettings& settings, const Sink& sink) {
    std::vector<Part> parts;
    bool players = false; // a book of the players' maps alone
    for (const std::string& file : files) {
        const Level level = load(file);
        // Asked of the first level's plan alone, then held for the title and contents of the whole
        // book.
        if (parts.empty()) players = plan_of(level).players;
        parts.push_back({{level.file, level.dungeon_level, level.character_level,
                          static_cast<int>(level.rooms.size())},
                         {},
                         0,
                         0});
    }
    std::vector<BookEntry> entries;
    for (const Part& part : parts)
        entries.push_back(part.entry);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // Numbered by place in the book, not by dungeon level, so two files of the same level keep
        // separate anchors.
        parts[k].key.anchors = "level-" + std::to_string(k + 1) + "-";
        parts[k].key.stairs = stairs_of(entries, k);
        const std::size_t target = stairs_target(entries, k);
        // The prefix must stay the one given to the target's anchors above, or the link leads
        // nowhere.
        if (target < entries.size())
            parts[k].key.stairs_link = "level-" + std::to_string(target + 1) + "-map";
    }

    const std::string title = book_title(entries);
    PdfDocument document(settings.paper, sink, title,
                         std::string(players ? "The players\u2019 maps" : "The maps and keys") +
                             " of dungeon " + levels_text(entries) + ", " +
                             characters_text(entries));
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Level level = load(files[k]);
        const Plan plan = plan_of(level);
        // Counted with the same look and key settings as the drawing below; the stairs' text is
        // filled in before this, as it is part of what gets laid out.
        parts[k].pages = count_level_pages(document, {level, plan, settings.look, parts[k].key});
    }
    // One title page and the contents come first: with 3 pages of contents the first level starts
    // on page 5.
    int page = 2 + contents_pages(parts.size(), settings.paper);
    // Starting at 5, levels of 4 and 3 pages begin on 5 and 9; page ends at 12, one past the last,
    // so the total is 11.
    for (Part& part : parts) {
        part.first_page = page;
        page += part.pages;
    }
    const int total = page - 1;

    draw_title_page(document, entries);
    document.end_page("", 0);
    // Prints the page numbers of levels not yet drawn, which is why the counting had to come
    // first.
    draw_contents(document, parts, players, title, total);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Level level = load(files[k]);
        const Plan plan = plan_of(level);
        const int line =
            document.outline(OUTLINE_ROOT, "Dungeon level " + std::to_string(level.dungeon_level),
                             map_anchor(parts[k].key));
        write_level(document, {level, plan, settings.look, parts[k].key}, line, total);
    }
    document.finish();
    return total;
}

} // namespace sheet
