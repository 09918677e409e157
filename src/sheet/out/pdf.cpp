// SPDX-License-Identifier: MIT
#include "sheet/out/pdf.hpp"

#include "sheet/draw/key.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet/draw/style.hpp"
#include "sheet/draw/typeset.hpp"
#include "sheet/out/surface.hpp"

#include <cairo-pdf.h>
#include <deque>

namespace sheet {
namespace {

constexpr double MARGIN = 42; // points
constexpr double FOOTER = 24; // room kept at the foot of each page for its footer
constexpr double FOOTER_SIZE = 7.5;
constexpr const char* CREATOR = "vorlantic-sheet " VORLANTIC_VERSION;

struct Placed {
    const Piece* piece;
    double y;
};

using Page = std::vector<Placed>;

// Places the blocks from the top of each page down; a block that does not fit below the last
// goes to a new page whole, unless it is longer than a page, which then breaks between pieces
// and goes on under its heading again.
std::vector<Page> paginate(std::vector<KeyBlock>& blocks, double top, double bottom,
                           std::deque<Piece>& headings) {
    std::vector<Page> pages(1);
    double y = top;
    const double room = bottom - top;
    for (KeyBlock& block : blocks) {
        double total = 0;
        for (const Piece& piece : block.pieces)
            total += piece.height;
        if (total <= room) {
            if (y + total > bottom && !pages.back().empty()) {
                pages.emplace_back();
                y = top;
            }
            for (const Piece& piece : block.pieces) {
                pages.back().push_back({&piece, y});
                y += piece.height;
            }
            continue;
        }
        for (std::size_t k = 0; k < block.pieces.size(); ++k) {
            const Piece& piece = block.pieces[k];
            // A heading is never left alone at the foot of a page.
            double need =
                piece.height + (k == 0 && block.pieces.size() > 1 ? block.pieces[1].height : 0);
            if (y + need > bottom && !pages.back().empty()) {
                pages.emplace_back();
                y = top;
                if (k > 0 && block.continued) {
                    headings.push_back(block.continued());
                    pages.back().push_back({&headings.back(), y});
                    y += headings.back().height;
                }
            }
            pages.back().push_back({&piece, y});
            y += piece.height;
        }
    }
    return pages;
}

void draw_footer(cairo_t* cr, const Level& level, double width, double height, int page,
                 int pages) {
    Layout left = make_layout(
        cr, "Dungeon level " + std::to_string(level.dungeon_level) + " \u00b7 " + level.file,
        style::FONT, FOOTER_SIZE);
    Layout right = make_layout(cr, "page " + std::to_string(page) + " of " + std::to_string(pages),
                               style::FONT, FOOTER_SIZE);
    double y = height - MARGIN / 2 - extent_of(left.get()).height;
    show(cr, left.get(), MARGIN, y, style::MUTED);
    show(cr, right.get(), width - MARGIN - extent_of(right.get()).width, y, style::MUTED);
}

} // namespace

int write_pdf(const Level& level, const Plan& plan, const Paper& paper, const Sink& sink) {
    CStream stream(sink);
    // The map's page is turned when that gives it more room.
    const double portrait = std::min((paper.width - 2 * MARGIN) / plan.width,
                                     (paper.height - 2 * MARGIN - FOOTER) / plan.height);
    const double landscape = std::min((paper.height - 2 * MARGIN) / plan.width,
                                      (paper.width - 2 * MARGIN - FOOTER) / plan.height);
    const bool turned = landscape > portrait;
    const double first_width = turned ? paper.height : paper.width;
    const double first_height = turned ? paper.width : paper.height;

    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(CStream::to_cairo, &stream, first_width, first_height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title_of(level).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, CREATOR);
    cairo_t* cr = cairo_create(surface);

    const double text_width = paper.width - 2 * MARGIN;
    std::vector<KeyBlock> blocks;
    if (!plan.players) blocks = key_blocks(cr, level, text_width, &plan);
    // A heading made for a continued block lives as long as the pages.
    std::deque<Piece> headings;
    std::vector<Page> pages;
    if (!blocks.empty()) pages = paginate(blocks, MARGIN, paper.height - MARGIN - FOOTER, headings);
    const int total = 1 + static_cast<int>(pages.size());

    PictureLayout layout = page_layout(level, plan, MARGIN, MARGIN, first_width - 2 * MARGIN,
                                       first_height - 2 * MARGIN - FOOTER);
    draw_picture(cr, level, plan, layout);
    draw_footer(cr, level, first_width, first_height, 1, total);
    cairo_show_page(cr);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p == 0) cairo_pdf_surface_set_size(surface, paper.width, paper.height);
        for (const Placed& placed : pages[p])
            placed.piece->draw(cr, MARGIN, placed.y);
        draw_footer(cr, level, paper.width, paper.height, static_cast<int>(p) + 2, total);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    finish_surface(surface, stream, "PDF");
    return total;
}

} // namespace sheet
