// SPDX-License-Identifier: MIT
// The status line of a map build on the real terminal, slowed down: the count of "Working On
// Room" goes up once a frame, so every change is sent on its own, between two key waits.
//   status_probe COUNT
//   1. the count at 1, written whole; waits for a key
//   2. the count up to COUNT, a change every 20 ms; waits for a key
//   3. the printout's status in its place, as after a map; waits for a key, then ends
#include "platform/console.hpp"
#include "platform/console_curses.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    using namespace platform;
    int count = argc > 1 ? std::atoi(argv[1]) : 30;
    std::unique_ptr<Console> terminal = open_terminal();
    set_console(terminal.get());
    hide_cursor();
    clrscr();
    gotoxy(30, 15);
    textcolor(YELLOW);
    cprintf("Working On Room %d", 1);
    getch();
    for (int room = 2; room <= count; ++room) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gotoxy(30, 15);
        textcolor(YELLOW);
        cprintf_frame("Working On Room %d", room);
    }
    getch();
    textcolor(MAGENTA);
    gotoxy(30, 15);
    cprintf("Saving map to file... ");
    getch();
    terminal->end();
    return 0;
}
