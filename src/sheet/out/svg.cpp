// SPDX-License-Identifier: MIT
#include "sheet/out/svg.hpp"

#include "sheet/draw/style.hpp"
#include "sheet/draw/text_sink.hpp"
#include "sheet/out/html_text.hpp"

#include <cairo-svg.h>
#include <charconv>

namespace sheet {
namespace {

// A number as SVG reads it, whatever the locale's decimal point.
std::string number(double value) {
    // The buffer holds a sign, 27 whole digits, the point and three decimals. A longer number
    // makes to_chars fail, and 0 is written in its place.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string out = error == std::errc() ? std::string(text, end) : "0";
    // Trailing zeros go, then the point if nothing is left after it: 2.500 becomes 2.5 and 100.000
    // becomes 100. Stopping at the point keeps the zeros of the whole number.
    while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.')) {
        const bool point = out.back() == '.';
        out.pop_back();
        if (point) break;
    }
    return out;
}

// Channels run from 0 to 1. The cast drops the fraction, so adding 0.5 first rounds to the nearest
// step: 0.5 gives 127.5 + 0.5 = 128.
std::string rgb(style::Colour c) {
    auto channel = [](double v) { return std::to_string(static_cast<int>(v * 255 + 0.5)); };
    return "rgb(" + channel(c.r) + "," + channel(c.g) + "," + channel(c.b) + ")";
}

// The font, colours and halo of a text element.
std::string text_style(PangoLayout* layout, style::Colour colour, double halo,
                       style::Colour halo_colour) {
    // Pango returns null here for a layout that only inherits its context's font, so a layout must
    // have a description set on it before it is drawn.
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    // Pango counts sizes in units of 1/1024, so a size of 12288 is written as 12, without a unit.
    const double size = pango_font_description_get_size(font) / double(PANGO_SCALE);
    std::string style = "font-family=\"" + escaped(pango_font_description_get_family(font)) +
                        "\" font-size=\"" + number(size) + "\"";
    if (pango_font_description_get_weight(font) >= PANGO_WEIGHT_SEMIBOLD)
        style += " font-weight=\"bold\"";
    style += " fill=\"" + rgb(colour) + "\"";
    // The stroke is centred on the letters' outline, so half of its width shows outside them.
    // Painting the stroke first lets the fill cover the inner half; in the usual order it would
    // eat into the letters.
    if (halo > 0)
        style += " stroke=\"" + rgb(halo_colour) + "\" stroke-width=\"" + number(halo) +
                 "\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
    return style;
}

// SVG's matrix takes its six numbers column by column, which is why yx comes before xy. Swapping
// them would turn rotated text the wrong way.
std::string transform_of(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return "transform=\"matrix(" + number(m.xx) + " " + number(m.yx) + " " + number(m.xy) + " " +
           number(m.yy) + " " + number(m.x0) + " " + number(m.y0) + ")\"";
}

// The picture's text as SVG text elements, each line of a layout at its baseline in the font
// the layout sets, under the transformation it was drawn with.
class SvgText final : public TextSink {
  public:
    void text(cairo_t* cr, PangoLayout* layout, double x, double y, style::Colour colour,
              double halo, style::Colour halo_colour) override {
        const std::string lead = "<text xml:space=\"preserve\" " + transform_of(cr) + " x=\"";
        const std::string style = text_style(layout, colour, halo, halo_colour);
        const std::string_view all = pango_layout_get_text(layout);
        PangoLayoutIter* line = pango_layout_get_iter(layout);
        do {
            const PangoLayoutLine* at = pango_layout_iter_get_line_readonly(line);
            PangoRectangle extent;
            // The logical extent, whose x holds the shift that the layout's alignment gives this
            // line.
            pango_layout_iter_get_line_extents(line, nullptr, &extent);
            const double baseline = pango_layout_iter_get_baseline(line) / double(PANGO_SCALE);
            // Pango's start_index and length count bytes, not letters, so they cut the UTF-8 text
            // directly.
            const std::string_view words = all.substr(static_cast<std::size_t>(at->start_index),
                                                      static_cast<std::size_t>(at->length));
            // A blank line makes no element. In a do-while, continue goes on to the condition, so
            // the iterator still moves to the next line.
            if (words.find_first_not_of(' ') == std::string_view::npos) continue;
            elements_ += lead + number(x + extent.x / double(PANGO_SCALE)) + "\" y=\"" +
                         number(y + baseline) + "\" " + style + ">" + escaped(words) + "</text>\n";
        } while (pango_layout_iter_next_line(line));
        pango_layout_iter_free(line);
    }

    // One element, a position for each letter, so that "26" or "J4" is found as it reads.
    void letters(cairo_t* cr, const std::vector<PlacedLetter>& letters, style::Colour colour,
                 double halo, style::Colour halo_colour) override {
        if (letters.empty()) return;
        std::string xs;
        std::string words;
        double y = 0;
        // The element has a single y, and each letter overwrites it: the letters are expected to
        // share a baseline, and the last one's is used.
        for (const PlacedLetter& letter : letters) {
            PangoLayoutIter* line = pango_layout_get_iter(letter.layout);
            PangoRectangle extent;
            pango_layout_iter_get_line_extents(line, nullptr, &extent);
            y = letter.y + pango_layout_iter_get_baseline(line) / double(PANGO_SCALE);
            pango_layout_iter_free(line);
            // SVG gives the positions in x to the characters in turn, so each layout should hold
            // one character. Two in one layout would shift the positions of all that follow.
            xs += (xs.empty() ? "" : " ") + number(letter.x + extent.x / double(PANGO_SCALE));
            words += pango_layout_get_text(letter.layout);
        }
        elements_ += "<text " + transform_of(cr) + " x=\"" + xs + "\" y=\"" + number(y) + "\" " +
                     text_style(letters.front().layout, colour, halo, halo_colour) + ">" +
                     escaped(words) + "</text>\n";
    }

    const std::string& elements() const { return elements_; }

  private:
    std::string elements_;
};

} // namespace

void write_svg(double width, double height, const Drawing& draw, const Sink& sink) {
    // The document is held until its text is put in at its end, over everything drawn.
    std::string document;
    const Sink keep = [&](const char* bytes, std::size_t length) {
        document.append(bytes, length);
    };
    CStream stream(keep);
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(CStream::to_cairo, &stream, width, height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, style::PAPER.r, style::PAPER.g, style::PAPER.b);
    cairo_paint(cr);
    SvgText text;
    {
        TextSinkScope scope(text);
        draw(cr);
    }
    // The context holds a reference to the surface, so it goes before the surface is finished. The
    // closing tag looked for below is there only once Cairo has written the end of the document.
    cairo_destroy(cr);
    finish_surface(surface, stream, "SVG");
    const std::size_t end = document.rfind("</svg>");
    if (end == std::string::npos) throw OutputError("the SVG could not be made");
    // SVG paints elements in document order, so text put just before the last closing tag lies on
    // top.
    document.insert(end, text.elements());
    // The caller's sink is first called here, with the whole document at once, so an exception
    // further up leaves it without a byte.
    sink(document.data(), document.size());
}

} // namespace sheet
