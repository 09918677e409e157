// SPDX-License-Identifier: MIT
#include "platform/console.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

Console* current = nullptr;
int foreground = LIGHTGRAY;
int background = BLACK;

void write_text(std::string_view text) {
    for (char ch : text)
        current->put(static_cast<unsigned char>(ch));
}

// Writes formatted text at the cursor: one pass into a stack buffer serves every text of the
// dialogue; only a longer one is formatted a second time. False when the text is empty.
bool write_formatted(const char* format, va_list args) {
    char line[256];
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(line, sizeof line, format, args);
    if (length > 0) {
        std::vector<char> longer;
        const char* text = line;
        if (static_cast<std::size_t>(length) >= sizeof line) {
            longer.resize(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(longer.data(), longer.size(), format, again);
            text = longer.data();
        }
        write_text(std::string_view(text, static_cast<std::size_t>(length)));
    }
    va_end(again);
    return length > 0;
}

} // namespace

bool place_cursor(char32_t ch, int& col, int& row) {
    if (ch == U'\b') {
        if (col > 1) --col;
        return false;
    }
    // Like the PC's console, writing past the last column goes on at the next row.
    if (ch == U'\n' || col > SCREEN_COLS) {
        col = 1;
        if (row < SCREEN_ROWS) ++row;
    }
    return ch != U'\n';
}

void set_console(Console* c) {
    current = c;
    foreground = LIGHTGRAY;
    background = BLACK;
}

Console& console() {
    return *current;
}

bool has_console() {
    return current != nullptr;
}

void clrscr() {
    current->clear();
}

void gotoxy(int col, int row) {
    current->move(col, row);
}

void textcolor(int colour) {
    foreground = colour & 15;
    current->set_colours(foreground, background);
}

void textbackground(int colour) {
    background = colour & 7;
    current->set_colours(foreground, background);
}

void normvideo() {
    foreground = LIGHTGRAY;
    background = BLACK;
    current->set_colours(foreground, background);
}

// Mode 3 is the only text mode: 80 columns in colour. Setting it restores normal video.
void textmode(int) {
    normvideo();
}

void cprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool written = write_formatted(format, args);
    va_end(args);
    if (written) current->flush();
}

void cprintf_frame(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool written = write_formatted(format, args);
    va_end(args);
    if (written) current->flush_frame();
}

bool frame_held() {
    return current->frame_held();
}

void putch(char32_t ch) {
    current->put(ch);
}

int getch() {
    return current->read_key();
}

bool kbhit() {
    return current->key_pending();
}

void wait_key_pending() {
    current->wait_key_pending();
}

void hide_cursor() {
    current->set_cursor_visible(false);
}

void sound(int hz) {
    current->tone_on(hz);
}

void delay(int ms) {
    current->wait_ms(ms);
}

void nosound() {
    current->tone_off();
}

void print_text(std::string_view text) {
    write_text(text);
    current->flush();
}

// The echo is shown when the program waits for the next key, not after every key.
std::string read_line(std::size_t max_chars) {
    std::string line;
    for (;;) {
        int key = current->read_key();
        if (key == KEY_RETURN || key == '\n') return line;
        if (key == KEY_BACKSPACE || key == 127) {
            if (!line.empty()) {
                line.pop_back();
                current->put(U'\b');
                current->put(U' ');
                current->put(U'\b');
            }
            continue;
        }
        if (key < 32 || key > 126) continue;
        if (line.size() < max_chars) {
            line.push_back(static_cast<char>(key));
            current->put(static_cast<char32_t>(key));
        }
    }
}

} // namespace platform
