// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "platform/console_curses.hpp"
#include "platform/graphics_terminal.hpp"
#include "platform/interrupt.hpp"
#include "platform/printer_cups.hpp"
#include "platform/program_end.hpp"

#include <clocale>
#include <cstdio>
#include <unistd.h>

int main() {
    std::setlocale(LC_ALL, "");
    platform::install_stop_handlers();
    platform::CupsPrinter printer;
    platform::set_printer_device(&printer);
    platform::TerminalGraphics graphics;
    platform::set_graphics(&graphics);
    try {
        // Without a terminal no console is opened: the run's first step, graphics start-up,
        // finds nothing to draw on and ends it with its own message.
        std::unique_ptr<platform::Console> terminal;
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) terminal = platform::open_terminal();
        platform::set_console(terminal.get());
        flow::RunResult result = flow::run_program();
        std::fputs(result.message.c_str(), stdout);
        return result.status;
    } catch (const platform::ProgramEnd& end) {
        std::fputs(end.what(), stdout);
        return 1;
    }
}
