// SPDX-License-Identifier: MIT
#include "platform/graphics/jhf.hpp"

#include <stdexcept>
#include <string>

namespace platform {
namespace {

// Turns the text of a font file into glyphs in one forward pass. The text is cut into lines that
// are views into it, parse_jhf gathers each record's characters over as many lines as its count
// asks for, and decode turns them into margins and strokes. A malformed record throws, so no
// partial list is returned.
constexpr int ORIGIN = 'R';

[[noreturn]] void malformed(int line, const std::string& why) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

// Reads a right-aligned decimal field; blanks before the digits are padding.
int read_field(std::string_view field, int line) {
    int value = 0;
    bool digits = false;
    for (char ch : field) {
        // A blank is padding only before the first digit: "  8" reads as 8, while "8  " is
        // rejected.
        if (ch == ' ' && !digits) continue;
        if (ch < '0' || ch > '9') malformed(line, "bad number field");
        value = value * 10 + (ch - '0');
        digits = true;
    }
    if (!digits) malformed(line, "empty number field");
    return value;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines are kept so that an index plus one stays the line number used in errors.
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

JhfGlyph decode(int number, const std::string& pairs, int line) {
    JhfGlyph glyph;
    glyph.number = number;
    // Margins "MW" give left 77 - 82 = -5 and right 87 - 82 = 5; the caller has made sure this
    // first pair exists.
    glyph.left = pairs[0] - ORIGIN;
    glyph.right = pairs[1] - ORIGIN;
    std::vector<std::pair<int, int>> stroke;
    for (std::size_t i = 2; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
            // Lifts in a row, or one before the first point, add no empty stroke.
            if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
            stroke.clear();
            continue;
        }
        if (pairs[i] < ' ' || pairs[i + 1] < ' ') malformed(line, "control character in data");
        stroke.emplace_back(pairs[i] - ORIGIN, pairs[i + 1] - ORIGIN);
    }
    if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
    return glyph;
}

} // namespace

std::vector<JhfGlyph> parse_jhf(std::string_view text) {
    std::vector<std::string_view> lines = split_lines(text);
    std::vector<JhfGlyph> glyphs;
    std::size_t at = 0;
    while (at < lines.size()) {
        int first_line = static_cast<int>(at) + 1;
        std::string_view head = lines[at++];
        if (head.find_first_not_of(' ') == std::string_view::npos) continue;
        if (head.size() < 10) malformed(first_line, "record too short");
        int number = read_field(head.substr(0, 5), first_line);
        int count = read_field(head.substr(5, 3), first_line);
        if (count < 1) malformed(first_line, "no margins");
        std::string pairs(head.substr(8));
        std::size_t wanted = static_cast<std::size_t>(count) * 2;
        // Whole lines are appended, so a line running past the count, like a text that ends early,
        // fails the size check below.
        while (pairs.size() < wanted && at < lines.size())
            pairs += lines[at++];
        if (pairs.size() != wanted) malformed(first_line, "pair count does not match the data");
        glyphs.push_back(decode(number, pairs, first_line));
    }
    return glyphs;
}

} // namespace platform
