// SPDX-License-Identifier: MIT
#include "flow/menu.hpp"

#include "platform/console.hpp"
#include "program/state.hpp"

namespace flow {

// The program-wide state is the driver's own.
using namespace program;
namespace {

using namespace platform;

// Draws the size and output menu and turns key presses into the shared size, pron and dsk.
// inquire_size draws the frame and heading once, then loops: draw_lines shows the present choices,
// Pause waits for a key, a tone answers it and the switch applies it. Key 6 leaves the loop with
// the choices as they stand.
constexpr int FRAME_LEFT = 28;
constexpr int FRAME_RIGHT = 53;
constexpr int FRAME_TOP = 7;
constexpr int FRAME_BOTTOM = 20;
constexpr int MENU_COL = 30;

// The double-line frame, as the box-drawing characters of the PC's code page.
constexpr char32_t TOP_LEFT = U'\u2554';
constexpr char32_t TOP_RIGHT = U'\u2557';
constexpr char32_t BOTTOM_LEFT = U'\u255A';
constexpr char32_t BOTTOM_RIGHT = U'\u255D';
constexpr char32_t HORIZONTAL = U'\u2550';
constexpr char32_t VERTICAL = U'\u2551';

void put_at(int col, int row, char32_t ch) {
    gotoxy(col, row);
    putch(ch);
}

void draw_frame() {
    put_at(FRAME_LEFT, FRAME_TOP, TOP_LEFT);
    for (int col = FRAME_LEFT + 1; col < FRAME_RIGHT; ++col)
        put_at(col, FRAME_TOP, HORIZONTAL);
    put_at(FRAME_RIGHT, FRAME_TOP, TOP_RIGHT);
    for (int row = FRAME_TOP + 1; row < FRAME_BOTTOM; ++row) {
        put_at(FRAME_LEFT, row, VERTICAL);
        put_at(FRAME_RIGHT, row, VERTICAL);
    }
    put_at(FRAME_LEFT, FRAME_BOTTOM, BOTTOM_LEFT);
    for (int col = FRAME_LEFT + 1; col < FRAME_RIGHT; ++col)
        put_at(col, FRAME_BOTTOM, HORIZONTAL);
    put_at(FRAME_RIGHT, FRAME_BOTTOM, BOTTOM_RIGHT);
}

void menu_line(int row, const char* text, bool chosen) {
    textcolor(chosen ? WHITE : LIGHTMAGENTA);
    gotoxy(MENU_COL, row);
    cprintf("%s", text);
}

// The choice shows by colour alone: each pass writes the same words at the same places, so nothing
// has to be erased. The size flags come from the caller, while the output lines read pron and dsk.
void draw_lines(int s1, int s2, int s3) {
    menu_line(18, "6=BUILD", false);
    menu_line(8, "1=small (8-24 rooms)", s1 == 1);
    menu_line(10, "2=medium (24-48 rooms)", s2 == 1);
    menu_line(12, "3=large (48-128 rooms)", s3 == 1);
    menu_line(14, "4=print to printer", pron == 1);
    menu_line(16, "5=print to disk", dsk == 1);
}

} // namespace

int Pause() {
    for (;;) {
        int key = getch();
        // 0x31 to 0x37 are the codes of the characters 1 to 7. The 7 gets through although the
        // menu has no such line: it sounds the tone and changes nothing.
        if (key >= 0x31 && key <= 0x37) return key;
    }
}

void inquire_size() {
    int s1 = 1, s2 = 0, s3 = 0;
    // The start values match s1: a small map, sent to the printer. dsk is not set here; start_up
    // clears it through start_values beforehand, which keeps pron and dsk from both being 1.
    pron = 1;
    size = 8;
    clrscr();
    textcolor(YELLOW);
    draw_frame();
    textcolor(LIGHTRED);
    gotoxy(MENU_COL, 5);
    cprintf("DUNGEON SIZE & OUTPUT");
    for (;;) {
        draw_lines(s1, s2, s3);
        int key = Pause();
        sound(100);
        delay(200);
        nosound();
        switch (key) {
        case '1':
            size = 8, s1 = 1, s2 = 0, s3 = 0;
            break;
        case '2':
            size = 16, s1 = 0, s2 = 1, s3 = 0;
            break;
        case '3':
            size = 24, s1 = 0, s2 = 0, s3 = 1;
            break;
        case '4':
            pron = 1, dsk = 0;
            break;
        case '5':
            pron = 0, dsk = 1;
            break;
        case '6':
            return;
        default:
            break;
        }
    }
}

} // namespace flow
