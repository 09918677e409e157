// SPDX-License-Identifier: MIT
#include "support/map_text.hpp"

#include "dlev/layout.hpp"

namespace testing_support {

// Takes written text apart so tests can check it: crlf_lines splits bytes into lines,
// read_map_text cuts the lines at the start into tile blocks, and MapText hands a block out by row
// and column. Problems are reported as text in a fault string rather than thrown, so a caller
// should look at the fault before using blocks.
std::vector<std::string> crlf_lines(const std::string& bytes, std::string* fault) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            if (fault != nullptr) *fault = "text after the last CR LF";
            lines.push_back(bytes.substr(start));
            return lines;
        }
        std::string line = bytes.substr(start, end - start);
        // The line is kept even when it breaks the rule: "a\r\r\n" gives the line "a\r" and sets
        // the fault. A later fault replaces an earlier one.
        if (fault != nullptr && line.find_first_of("\r\n") != std::string::npos)
            *fault = "a lone CR or LF";
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

int count_of(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1))
        ++n;
    return n;
}

const std::vector<std::string>& MapText::at(int row, int col) const {
    // The index is not checked: row and col start at 1 and must lie inside a map read without a
    // fault.
    return blocks[static_cast<std::size_t>((row - 1) * dlev::MAP_COLS + (col - 1))];
}

std::string MapText::joined(int row, int col) const {
    std::string text;
    for (const std::string& line : at(row, col))
        text += line;
    return text;
}

MapText read_map_text(const std::vector<std::string>& lines) {
    MapText map;
    std::size_t cut = 0;
    while (cut < lines.size() && lines[cut] != dlev::CUT_LINE)
        ++cut;
    if (cut == lines.size()) {
        map.fault = "no cut line";
        return map;
    }
    // Zero passes the remainder test, so a cut line with no strip before it needs its own check.
    if (cut % dlev::ART_ROWS != 0 || cut == 0) {
        map.fault = "a strip of " + std::to_string(cut) + " lines";
        return map;
    }
    // Both strips have the same height; 64 lines before the cut need 129 in all. Lines after that
    // are ignored, so a module may follow.
    if (lines.size() < 2 * cut + 1) {
        map.fault = "the right strip is cut short";
        return map;
    }
    for (std::size_t at = 0; at < 2 * cut + 1; ++at) {
        // With each strip line known to be full width, the substr calls below cannot start past
        // the end of a line.
        if (at != cut && lines[at].size() != dlev::STRIP_WIDTH) {
            map.fault = "line " + std::to_string(at + 1) + " is not 72 wide";
            return map;
        }
    }
    map.rows = static_cast<int>(cut) / dlev::ART_ROWS;
    for (int r = 1; r <= map.rows; ++r) {
        for (int c = 1; c <= dlev::MAP_COLS; ++c) {
            const dlev::BlockPlace place = dlev::block_place(map.rows, r, c);
            std::vector<std::string> block;
            for (int a = 0; a < dlev::ART_ROWS; ++a)
                block.push_back(lines[static_cast<std::size_t>(place.line + a)].substr(
                    static_cast<std::size_t>(place.column), dlev::ART_WIDTH));
            // Blocks are added row by row across both strips, the order MapText::at counts on.
            map.blocks.push_back(std::move(block));
        }
    }
    return map;
}

} // namespace testing_support
