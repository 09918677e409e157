// SPDX-License-Identifier: MIT
#include "sheet/draw/scale.hpp"

#include "sheet/draw/typeset.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sheet {
namespace {

// Reads a map scale such as "5 feet", picks a round distance for its bar, and draws that bar with
// numbers, unit, caption and a north mark. parse_scale turns text into a Scale, and scale_bar
// derives the bar from it. Both measure_width and draw_measure start from that same result, so the
// width asked for beforehand follows the drawing. The two add up the same text sizes and gaps
// separately, so a change to one needs the same change in the other.
constexpr double TEXT = 0.8;    // the numbers' and the caption's size, in units
constexpr double BAR_TOP = 1.1; // from the measure's top
constexpr double BAR_HEIGHT = 0.4;
constexpr double CAPTION_TOP = 1.75;
constexpr double UNIT_GAP = 0.3; // between the last number and the unit's name
constexpr double LINE = 0.07;
constexpr double BAR_SQUARES = 24; // the most a bar may be long

// The result is a view into the caller's characters, not a copy, so it lasts only as long as they
// do. The casts matter: isspace is undefined for a negative char, which a byte of UTF-8 can be.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out;
    for (char c : text)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Matches whole names in lower case, so the caller lowers and trims first. An empty name, as left
// by "5" with no unit, matches none.
std::optional<Unit> unit_named(const std::string& name) {
    for (const char* feet : {"ft", "foot", "feet", "'"})
        if (name == feet) return Unit::feet;
    for (const char* metres : {"m", "metre", "metres", "meter", "meters"})
        if (name == metres) return Unit::metres;
    return std::nullopt;
}

// A number as few digits as it needs: 5, 2.5, 0.75.
std::string number_text(double value) {
    char text[32];
    // At most six significant digits, without trailing zeros: 2.50 prints as 2.5. Even with a sign
    // and an exponent the result stays well within the 32 characters.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

const char* unit_name(Unit unit, bool one) {
    if (unit == Unit::feet) return one ? "foot" : "feet";
    return one ? "metre" : "metres";
}

// The measure's numbers: each part's start, the bar's end, and the unit's name after it.
struct Numbers {
    ScaleBar bar;
    std::string unit;
};

Numbers numbers_of(const Scale& scale) {
    Numbers numbers{scale_bar(scale), ""};
    numbers.unit = unit_name(scale.unit, numbers.bar.distance == 1);
    return numbers;
}

double text_width(const std::string& text, double size) {
    Measure measure;
    Layout layout = make_layout(measure.cr(), text, style::FONT, size);
    return extent_of(layout.get()).width;
}

void set_colour(cairo_t* cr, style::Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void draw_north(cairo_t* cr, double x, double y, double u, const Style& style) {
    Layout n = make_layout(cr, "N", style::FONT_BOLD, 1.0 * u);
    InkBox ink = ink_of(n.get());
    const double centre = x + NORTH_WIDTH * u / 2;
    // Taking off ink.x and ink.y puts the letter's visible ink, not its layout box, centred over
    // the needle and with its top at y.
    show(cr, n.get(), centre - ink.x - ink.width / 2, y - ink.y, style.text);
    const double tip = y + 1.35 * u;
    const double foot = y + MEASURE_HEIGHT * u;
    const double half = 0.45 * u;
    // A needle: its left half filled, its right half drawn in outline.
    cairo_move_to(cr, centre, tip);
    cairo_line_to(cr, centre - half, foot);
    // This point is the notch in the needle's foot. With u = 10 and y = 0 the tip is at 13.5, the
    // outer corner at 32 and the notch at 27.
    cairo_line_to(cr, centre, foot - 0.5 * u);
    cairo_close_path(cr);
    set_colour(cr, style.text);
    cairo_fill(cr);
    // cairo_fill has emptied the path, so the right half is outlined alone.
    cairo_move_to(cr, centre, tip);
    cairo_line_to(cr, centre + half, foot);
    cairo_line_to(cr, centre, foot - 0.5 * u);
    cairo_close_path(cr);
    cairo_set_line_width(cr, LINE * u);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

} // namespace

std::optional<Scale> parse_scale(std::string_view text) {
    text = trimmed(text);
    if (std::size_t equals = text.find('='); equals != std::string_view::npos) {
        // The left side must be one square exactly: "2 squares = 10 feet" is refused, not divided.
        if (lower(trimmed(text.substr(0, equals))) != "1 square") return std::nullopt;
        text = trimmed(text.substr(equals + 1));
    }
    std::string number;
    std::size_t k = 0;
    // A comma counts as a decimal point: "1,5 m" gives the number "1.5" and leaves " m" for the
    // unit. A sign stops the loop at once, so "-5 feet" leaves number empty and is refused below.
    for (; k < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '.' || text[k] == ',');
         ++k)
        number += text[k] == ',' ? '.' : text[k];
    Scale scale;
    const char* end = number.data() + number.size();
    auto [stop, error] = std::from_chars(number.data(), end, scale.per_square);
    // The whole number must be used up: for "1.2.3" from_chars stops at the second point, so stop
    // differs from end.
    if (number.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (!(scale.per_square > 0) || scale.per_square > MAX_SQUARE) return std::nullopt;
    std::optional<Unit> unit = unit_named(lower(trimmed(text.substr(k))));
    if (!unit) return std::nullopt;
    scale.unit = *unit;
    return scale;
}

std::string distance_text(double distance, Unit unit) {
    return number_text(distance) + " " + unit_name(unit, distance == 1);
}

std::string scale_caption(const Scale& scale) {
    return "1 square = " + distance_text(scale.per_square, scale.unit);
}

ScaleBar scale_bar(const Scale& scale) {
    // The longest round distance (1, 2, 2.5 or 5 times a power of ten) that the bar can hold.
    const double most = BAR_SQUARES * scale.per_square;
    // The power of ten at or below most; per_square must be above 0 for the logarithm. At 5 feet a
    // square, most is 120 and power 100: 500, 250 and 200 are too long, so the bar is 100 feet, or
    // 20 squares. At 10 feet, most is 240 and 200 fits, again 20 squares.
    double power = std::pow(10.0, std::floor(std::log10(most)));
    ScaleBar bar;
    for (double step : {5.0, 2.5, 2.0, 1.0}) {
        // The small margin keeps a step that equals most when rounding has left most a hair short.
        if (step * power <= most * (1 + 1e-9)) {
            bar.distance = step * power;
            // The count keeps the parts round: 200 in 4 gives steps of 50, where 5 would give 40;
            // 250 in 5 gives 50 and 100 in 5 gives 20.
            bar.parts = step == 2.0 ? 4 : 5;
            break;
        }
    }
    bar.squares = bar.distance / scale.per_square;
    return bar;
}

double measure_width(const Scale& scale, double length, double unit) {
    const Numbers numbers = numbers_of(scale);
    const double last = text_width(number_text(numbers.bar.distance), TEXT * unit);
    const double name = text_width(numbers.unit, TEXT * unit);
    const double caption = text_width(scale_caption(scale), TEXT * unit);
    // The last number is centred on the bar's end, so half of it reaches past. The caption starts
    // at the bar's left end and may be the longer of the two. The half of the first number that
    // stands left of the bar is not counted.
    const double bar = std::max(length + last / 2 + UNIT_GAP * unit + name, caption);
    return bar + (NORTH_GAP + NORTH_WIDTH) * unit;
}

void draw_measure(cairo_t* cr, const Scale& scale, const MeasurePlace& place, const Style& style) {
    const Numbers numbers = numbers_of(scale);
    const double u = place.unit;
    // The drawn length comes from place, and bar.squares is not read here: the bar is true to the
    // map only if place.length spans that many squares.
    const double part = place.length / numbers.bar.parts;
    const double bar_y = place.y + BAR_TOP * u;
    cairo_save(cr);
    for (int k = 0; k < numbers.bar.parts; ++k) {
        cairo_rectangle(cr, place.x + k * part, bar_y, part, BAR_HEIGHT * u);
        set_colour(cr, k % 2 == 0 ? style.text : style.paper);
        // The fill keeps the rectangle as the path for the stroke; without that outline the
        // paper-coloured parts would not show on paper.
        cairo_fill_preserve(cr);
        set_colour(cr, style.text);
        cairo_set_line_width(cr, LINE * u);
        cairo_stroke(cr);
    }
    // Every part's number where they all have room, else the bar's two ends'.
    Layout end = make_layout(cr, number_text(numbers.bar.distance), style::FONT, TEXT * u);
    const double widest = extent_of(end.get()).width;
    // Numbers are centred on the parts' edges, so half of each neighbour reaches into a part,
    // which must therefore hold one whole number and a gap.
    const bool every = part >= widest + UNIT_GAP * u;
    double right = 0;
    for (int k = 0; k <= numbers.bar.parts; ++k) {
        if (!every && k > 0 && k < numbers.bar.parts) continue;
        const double distance = numbers.bar.distance * k / numbers.bar.parts;
        Layout label = make_layout(cr, number_text(distance), style::FONT, TEXT * u);
        const double width = extent_of(label.get()).width;
        const double x = place.x + k * part - width / 2;
        show(cr, label.get(), x, place.y, style.text);
        // The last pass is never skipped, so right ends up as the right edge of the end's number,
        // from which the unit's name is placed.
        right = x + width;
    }
    Layout name = make_layout(cr, numbers.unit, style::FONT, TEXT * u);
    show(cr, name.get(), right + UNIT_GAP * u, place.y, style.text);
    Layout caption = make_layout(cr, scale_caption(scale), style::FONT, TEXT * u);
    show(cr, caption.get(), place.x, place.y + CAPTION_TOP * u, style.muted);
    draw_north(cr, place.north_x, place.north_y, u, style);
    cairo_restore(cr);
}

} // namespace sheet
