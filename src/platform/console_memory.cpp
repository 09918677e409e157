// SPDX-License-Identifier: MIT
#include "platform/console_memory.hpp"

#include "platform/program_end.hpp"

namespace platform {
namespace {

// Keeps the screen as a grid of cells that put fills and that tests read back as UTF-8 text or
// colour digits. The cursor and colours left by move, clear and set_colours apply to the next put,
// while keys queued by push_keys leave through read_key in the same order. Columns and rows count
// from 1, the grid's indexes from 0.
void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        // U+2588 takes this branch and becomes the bytes E2 96 88.
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

} // namespace

MemoryConsole::MemoryConsole() = default;

void MemoryConsole::push_keys(std::string_view keys) {
    // The cast keeps bytes above 127 positive where char is signed: 0xE9 is queued as 233, not
    // -23.
    for (char k : keys)
        keys_.push_back(static_cast<unsigned char>(k));
}

std::string MemoryConsole::row_text(int row) const {
    std::string out;
    for (const Cell& c : cells_[static_cast<std::size_t>(row - 1)])
        append_utf8(out, c.ch);
    return out;
}

std::string MemoryConsole::text(int col, int row, int length) const {
    std::string out;
    // Stops at the right edge: from column 78 a length of 10 gives three cells.
    for (int c = col; c < col + length && c <= SCREEN_COLS; ++c)
        append_utf8(out, cell(c, row).ch);
    return out;
}

std::string MemoryConsole::dump() const {
    std::string out;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        if (row > 1) out.push_back('\n');
        out += row_text(row);
    }
    return out;
}

std::string MemoryConsole::dump_colours() const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const auto& line : cells_) {
        for (const Cell& c : line)
            out.push_back(digits[c.fg & 15]);
        out.push_back('\n');
    }
    return out;
}

const MemoryConsole::Cell& MemoryConsole::cell(int col, int row) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

void MemoryConsole::clear() {
    // Blank cells take the current colours, so a set_colours before clear decides the background.
    for (auto& line : cells_)
        for (Cell& c : line)
            c = Cell{U' ', fg_, bg_};
    col_ = 1;
    row_ = 1;
    ++clears_;
}

void MemoryConsole::move(int col, int row) {
    // A position off the screen leaves the cursor where it was.
    if (col >= 1 && col <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS) {
        col_ = col;
        row_ = row;
    }
}

void MemoryConsole::set_colours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
}

void MemoryConsole::put(char32_t ch) {
    ++writes_;
    // A put in the last column leaves col_ one past the grid, so this call has to come before the
    // indexing. On false nothing is stored, though the write is counted.
    if (!place_cursor(ch, col_, row_)) return;
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(col_ - 1)] =
        Cell{ch, fg_, bg_};
    ++col_;
}

int MemoryConsole::read_key() {
    if (keys_.empty()) end_program("The keyboard closed.\n");
    int key = keys_.front();
    keys_.pop_front();
    return key;
}

void MemoryConsole::wait_key_pending() {
    if (keys_.empty()) end_program("The keyboard closed.\n");
}

} // namespace platform
