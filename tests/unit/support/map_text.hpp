// SPDX-License-Identifier: MIT
// The tests' own reading of what the programs write as text: a file's CR LF lines, counts of
// a text in it, and a DLEV file's map cut into its 8x8 blocks, as plain text with nothing told
// apart.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The lines of bytes, each ended by CR LF. With fault given, it says what breaks that rule
// ("text after the last CR LF", "a lone CR or LF"), or stays empty.
std::vector<std::string> crlf_lines(const std::string& bytes, std::string* fault = nullptr);

// How many times needle stands in text, overlaps counted.
int count_of(const std::string& text, const std::string& needle);

struct MapText {
    int rows = 0;      // map rows: the lines before the cut line, eight a row
    std::string fault; // why the lines hold no map; empty when they do
    // By map row (1..rows) and column (1..18): the block's eight art rows.
    std::vector<std::vector<std::string>> blocks;
    const std::vector<std::string>& at(int row, int col) const;
    // The block's art rows joined, for a search.
    std::string joined(int row, int col) const;
};

// The map at the start of a file's lines (without their line ends): the left strip, the cut
// line, the right strip.
MapText read_map_text(const std::vector<std::string>& lines);

} // namespace testing_support
