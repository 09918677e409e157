// SPDX-License-Identifier: MIT
// A PDF being written, page after page: its surface, the number of the page being drawn, the
// footer that ends every page, and the outline, destinations and links of the document.
#pragma once

#include "sheet/out/paper.hpp"
#include "sheet/out/surface.hpp"

#include <cairo.h>
#include <string>

namespace sheet {

// The outline's root, the parent of its top lines.
constexpr int OUTLINE_ROOT = 0;

class PdfDocument {
  public:
    PdfDocument(const Paper& paper, const Sink& sink, const std::string& title,
                const std::string& subject);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    cairo_t* cr() const { return cr_; }
    const Paper& paper() const { return paper_; }
    // The size of the page being drawn and of those after it.
    void set_page_size(double width, double height);
    double page_width() const { return width_; }
    double page_height() const { return height_; }
    // The number of the page being drawn, from 1.
    int page() const { return page_; }

    // Ends the page with its footer, left at the left and "page x of total" at the right; an
    // empty left and a total of 0 leave the page without one.
    void end_page(const std::string& left, int total);

    // A line of the outline under parent, leading to the destination; returns its id.
    int outline(int parent, const std::string& title, const std::string& anchor, bool open = false);
    // A destination at (x, y) of the page being drawn.
    void destination(const std::string& anchor, double x, double y);
    // A link over the box (x, y, width, height) of the page being drawn.
    void link(const std::string& anchor, double x, double y, double width, double height);
    // Begins and ends a link over what is drawn between the two.
    void begin_link(const std::string& anchor);
    void end_link();

    // Writes the rest of the file; an error of the PDF or the sink is an OutputError.
    void finish();

  private:
    Paper paper_;
    CStream stream_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    double width_;
    double height_;
    int page_ = 1;
};

// The page's margin and the room kept at its foot for the footer, in points.
constexpr double PAGE_MARGIN = 42;
constexpr double PAGE_FOOTER = 24;

} // namespace sheet
