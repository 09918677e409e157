// SPDX-License-Identifier: MIT
// The printable sheet: the map page with its title, measure and legend, fitted to the page and
// turned where that shows the map larger; then, in the gamemaster's copy, the module, a room
// never split over two pages where it fits on one. Every page ends with the level and
// "page x of y". The outline leads to the map, the note, the roaming monsters and every room;
// each room's number on the map links to its entry, and each entry's heading back to the map.
// The pages are counted first and then laid out and written one at a time, so the memory a
// PDF takes does not grow with its module.
#pragma once

#include "sheet/draw/key.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet/out/document.hpp"
#include "sheet/out/output_file.hpp"
#include "sheet/out/paper.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <string>

namespace sheet {

// A level as the PDF writers take it.
struct SheetLevel {
    const Level& level;
    const Plan& plan;
    Look look;
    KeySettings key; // its width is the paper's, set by the writers
};

// The pages of the level's part, its map page and its key's pages, counted without drawing.
int count_level_pages(PdfDocument& document, const SheetLevel& sheet);
// Draws the level's part from the document's page on, its outline's lines under parent; total
// is the document's number of pages.
void write_level(PdfDocument& document, const SheetLevel& sheet, int parent, int total);

// The left of the footer on the level's pages.
std::string footer_of(const Level& level);

// Writes the PDF of one level; returns its number of pages.
int write_pdf(const Level& level, const Plan& plan, const Paper& paper, const Sink& sink,
              const Look& look = {});

} // namespace sheet
