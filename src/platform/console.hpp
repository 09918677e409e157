// SPDX-License-Identifier: MIT
// The text console the dialogue and the status lines are drawn on: an 80x25 colour screen with
// columns and rows counted from 1, a keyboard with a pending-key test, and a speaker.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

// Key codes the backends hand to the program. Printable keys are their ASCII codes.
constexpr int KEY_RETURN = '\r';
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_OTHER = 0x100; // any key the program has no use for (arrows, function keys)

// The 16 colours of the standard palette, by their numbers.
enum Colour : int {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHTGRAY = 7,
    DARKGRAY = 8,
    LIGHTBLUE = 9,
    LIGHTGREEN = 10,
    LIGHTCYAN = 11,
    LIGHTRED = 12,
    LIGHTMAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};

// What the terminal behind a console is and can show; the graphics screen is drawn on it.
struct Display {
    bool attached = true;   // false: there is no terminal to draw on
    int cols = SCREEN_COLS; // its real size, which may be larger than the 80x25 layout
    int rows = SCREEN_ROWS;
    int colours = 0;  // colours it shows; 0 is a monochrome terminal
    bool utf8 = true; // the locale is UTF-8, so braille and box characters show
};

// A console backend. The core calls the procedures below, which forward to the current one.
class Console {
  public:
    virtual ~Console() = default;
    virtual int cols() const = 0;
    virtual int rows() const = 0;
    virtual void clear() = 0;
    // Moves the cursor; col and row count from 1.
    virtual void move(int col, int row) = 0;
    virtual void set_colours(int fg, int bg) = 0;
    // Writes one character at the cursor in the current colours and advances the cursor;
    // '\n' moves to column 1 of the next row and '\b' one column to the left instead.
    virtual void put(char32_t ch) = 0;
    // Makes what was written visible (a no-op where the screen is not buffered).
    virtual void flush() = 0;
    // Makes what was written visible at most once a frame, for a line that changes faster than
    // the eye can follow; the next flush or wait shows whatever is still held back.
    virtual void flush_frame() { flush(); }
    // True while flush_frame holds changes back and their frame has not yet passed: a line
    // written again now would not be seen before it changes once more.
    virtual bool frame_held() const { return false; }
    // Returns the next key, waiting for one; a pending key is returned first.
    virtual int read_key() = 0;
    // True when a key is waiting; the key is not taken.
    virtual bool key_pending() = 0;
    // Blocks until a key is pending, without taking it.
    virtual void wait_key_pending() = 0;
    virtual void set_cursor_visible(bool visible) = 0;
    // The speaker: a tone of the given frequency is started, waited on, stopped.
    virtual void tone_on(int hz) = 0;
    virtual void tone_off() = 0;
    virtual void wait_ms(int ms) = 0;
    // Restores the terminal for the shell; nothing may be drawn afterwards.
    virtual void end() = 0;
    // The terminal's real size and abilities.
    virtual Display display() const { return Display{}; }
    // Writes one character in a colour on black at any cell of the whole terminal (col and
    // row from 1), outside the 80x25 layout; the graphics screen draws with it. The cursor and
    // the colours may move or change.
    virtual void plot(int col, int row, char32_t ch, int colour) {
        if (col < 1 || col > cols() || row < 1 || row > rows()) return;
        move(col, row);
        set_colours(colour, BLACK);
        put(ch);
    }
};

// How a character moves the cursor of the 80x25 screen: '\n' and '\b' only move it (false);
// any other character wraps a cursor past the last column to the next row and returns true:
// it goes at the cursor, which the backend then advances one column.
bool place_cursor(char32_t ch, int& col, int& row);

// Installs the backend the procedures below use (not owned).
void set_console(Console* console);
Console& console();
// False until a console is installed (the program found no terminal).
bool has_console();

// The console procedures, as the dialogue names them.
void clrscr();
void gotoxy(int col, int row);
void textcolor(int colour);
void textbackground(int colour);
void normvideo();
void textmode(int mode);
void cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// cprintf for a line that changes while the program works: shown at most once a frame.
void cprintf_frame(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The console's frame_held.
bool frame_held();
void putch(char32_t ch);
int getch();
bool kbhit();
void wait_key_pending();
void hide_cursor();
void sound(int hz);
void delay(int ms);
void nosound();

// Writes text at the cursor the way standard output would: "\n" starts a new line at column 1.
void print_text(std::string_view text);

// Reads one reply line echoed at the cursor. Keeps at most max_chars characters; the rest of
// a longer line is taken and dropped. Backspace edits; the line end is not stored.
std::string read_line(std::size_t max_chars);

} // namespace platform
