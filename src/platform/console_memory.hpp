// SPDX-License-Identifier: MIT
// An in-memory console: an 80x25 grid of cells and a queue of scripted keys, so the dialogue,
// the menu and the status lines run in tests without a terminal.
#pragma once

#include "platform/console.hpp"

#include <array>
#include <deque>
#include <string>

namespace platform {

class MemoryConsole : public Console {
  public:
    struct Cell {
        char32_t ch = U' ';
        int fg = LIGHTGRAY;
        int bg = BLACK;
    };

    MemoryConsole();

    // Queues keys for read_key; "\r" is RETURN.
    void push_keys(std::string_view keys);
    std::size_t keys_left() const { return keys_.size(); }

    // The 25 rows as UTF-8 text, each 80 characters wide, joined with "\n".
    std::string dump() const;
    // One row (1..25) as UTF-8 text.
    std::string row_text(int row) const;
    // length cells from col of row, as UTF-8 text.
    std::string text(int col, int row, int length) const;
    // The colours of the rows as hexadecimal digits of the foreground, one per cell.
    std::string dump_colours() const;
    const Cell& cell(int col, int row) const;

    int cursor_col() const { return col_; }
    int cursor_row() const { return row_; }
    bool cursor_visible() const { return cursor_visible_; }
    int tones() const { return tones_; }
    int clears() const { return clears_; }
    long writes() const { return writes_; }
    int waited_ms() const { return waited_ms_; }
    bool ended() const { return ended_; }

    int cols() const override { return SCREEN_COLS; }
    int rows() const override { return SCREEN_ROWS; }
    void clear() override;
    void move(int col, int row) override;
    void set_colours(int fg, int bg) override;
    void put(char32_t ch) override;
    void flush() override {}
    // With no key left, ends the run as a closed keyboard would: a test never hangs.
    int read_key() override;
    bool key_pending() override { return !keys_.empty(); }
    void wait_key_pending() override;
    void set_cursor_visible(bool visible) override { cursor_visible_ = visible; }
    void tone_on(int) override { ++tones_; }
    void tone_off() override {}
    void wait_ms(int ms) override { waited_ms_ += ms; }
    void end() override { ended_ = true; }
    // The terminal the memory console stands for: by default a monochrome UTF-8 one of
    // 80x25, on which the graphics screen finds a Hercules adapter and shows no title.
    Display display() const override { return display_; }
    void set_display(const Display& display) { display_ = display; }

  private:
    std::array<std::array<Cell, SCREEN_COLS>, SCREEN_ROWS> cells_{};
    std::deque<int> keys_;
    int col_ = 1;
    int row_ = 1;
    int fg_ = LIGHTGRAY;
    int bg_ = BLACK;
    bool cursor_visible_ = true;
    int tones_ = 0;
    int clears_ = 0;
    long writes_ = 0;
    int waited_ms_ = 0;
    bool ended_ = false;
    Display display_{};
};

} // namespace platform
