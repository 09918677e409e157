// SPDX-License-Identifier: MIT
// Reads the Hershey fonts' .jhf text format: one glyph per record, its margins and its strokes.
// Only the font build uses it; the program carries the fonts compiled in.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct JhfGlyph {
    int number = 0; // the record's own number (often a placeholder)
    int left = 0;   // left margin: the pen starts here
    int right = 0;  // right margin: right - left is the advance
    // Polylines in font units, x to the right and y downward; a pen lift separates them.
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

// Parses a whole .jhf file. A record is a five-column number, a three-column count of
// coordinate pairs (the margins included) and the pairs, each coordinate a letter offset from
// 'R'; " R" lifts the pen. A record longer than a line goes on over the following lines.
// Throws std::runtime_error naming the line of a malformed record.
std::vector<JhfGlyph> parse_jhf(std::string_view text);

} // namespace platform
