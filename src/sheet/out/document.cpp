// SPDX-License-Identifier: MIT
#include "sheet/out/document.hpp"

#include "sheet/draw/style.hpp"
#include "sheet/draw/typeset.hpp"

#include <cairo-pdf.h>
#include <charconv>

namespace sheet {
namespace {

// Writes a paged PDF through cairo into the caller's sink. A caller draws on cr(), adds
// destinations, links and outline lines by anchor name, and closes a page with end_page. finish()
// then ends the file and takes the cairo objects away, so it comes last.
constexpr double FOOTER_SIZE = 7.5;
constexpr const char* CREATOR = "vorlantic-sheet " VORLANTIC_VERSION;

// A name in single quotes, as cairo's attributes want it.
std::string quoted(const std::string& name) {
    // Quotes and backslashes get a backslash before them, so a name cannot end its attribute
    // early: a'b becomes 'a\'b'.
    std::string out = "'";
    for (char c : name) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// A number as cairo reads it, whatever the locale's decimal point.
std::string number(double value) {
    char text[32];
    // to_chars writes no terminating null, so the string is built from the range. 7.5 gives 7.50,
    // and a value too long for the buffer gives 0.
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(text, end) : "0";
}

} // namespace

// Members are initialised in the order the class declares them: the stream must exist before the
// surface takes its address, and the surface before the context.
PdfDocument::PdfDocument(const Paper& paper, const Sink& sink, const std::string& title,
                         const std::string& subject)
    : paper_(paper), stream_(sink), surface_(cairo_pdf_surface_create_for_stream(
                                        CStream::to_cairo, &stream_, paper.width, paper.height)),
      cr_(cairo_create(surface_)), width_(paper.width), height_(paper.height) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, CREATOR);
}

PdfDocument::~PdfDocument() {
    // Both pointers are null after finish(). Without it, the surface is released while stream_
    // still exists.
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

void PdfDocument::set_page_size(double width, double height) {
    width_ = width;
    height_ = height;
    // cairo wants the size set before anything is drawn on the page.
    cairo_pdf_surface_set_size(surface_, width, height);
}

void PdfDocument::end_page(const std::string& left, int total) {
    // The total alone decides: at 0 the left text is not drawn either.
    if (total > 0) {
        Layout at_left = make_layout(cr_, left, style::FONT, FOOTER_SIZE);
        Layout at_right =
            make_layout(cr_, "page " + std::to_string(page_) + " of " + std::to_string(total),
                        style::FONT, FOOTER_SIZE);
        // Both texts share the left one's y: on a page 842 high with text 10 high, 842 - 21 - 10 =
        // 811.
        const double y = height_ - PAGE_MARGIN / 2 - extent_of(at_left.get()).height;
        show(cr_, at_left.get(), PAGE_MARGIN, y, style::MUTED);
        show(cr_, at_right.get(), width_ - PAGE_MARGIN - extent_of(at_right.get()).width, y,
             style::MUTED);
    }
    cairo_show_page(cr_);
    ++page_;
}

int PdfDocument::outline(int parent, const std::string& title, const std::string& anchor,
                         bool open) {
    const std::string target = "dest=" + quoted(anchor);
    // A title is a line of the outline, cut as a line of the page is.
    const std::string shown = fit_text(title, false);
    // The id returned can be the parent of later lines.
    return cairo_pdf_surface_add_outline(surface_, parent, shown.c_str(), target.c_str(),
                                         open ? CAIRO_PDF_OUTLINE_FLAG_OPEN
                                              : static_cast<cairo_pdf_outline_flags_t>(0));
}

void PdfDocument::destination(const std::string& anchor, double x, double y) {
    const std::string attributes = "name=" + quoted(anchor) + " x=" + number(x) + " y=" + number(y);
    // Nothing is drawn between the tags, so the position comes from x and y.
    cairo_tag_begin(cr_, CAIRO_TAG_DEST, attributes.c_str());
    cairo_tag_end(cr_, CAIRO_TAG_DEST);
}

void PdfDocument::link(const std::string& anchor, double x, double y, double width, double height) {
    const std::string attributes = "rect=[" + number(x) + " " + number(y) + " " + number(width) +
                                   " " + number(height) + "] dest=" + quoted(anchor);
    cairo_tag_begin(cr_, CAIRO_TAG_LINK, attributes.c_str());
    cairo_tag_end(cr_, CAIRO_TAG_LINK);
}

void PdfDocument::begin_link(const std::string& anchor) {
    // With no rect, cairo takes the area from what is drawn until end_link, which must follow.
    cairo_tag_begin(cr_, CAIRO_TAG_LINK, ("dest=" + quoted(anchor)).c_str());
}

void PdfDocument::end_link() {
    cairo_tag_end(cr_, CAIRO_TAG_LINK);
}

void PdfDocument::finish() {
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_t* surface = surface_;
    // Cleared before finish_surface, so that an exception from it leaves the destructor nothing to
    // release twice.
    surface_ = nullptr;
    finish_surface(surface, stream_, "PDF");
}

} // namespace sheet
