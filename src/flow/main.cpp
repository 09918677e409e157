// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "flow/options.hpp"
#include "platform/console_curses.hpp"
#include "platform/folder_lock.hpp"
#include "platform/graphics/terminal.hpp"
#include "platform/interrupt.hpp"
#include "platform/printer_cups.hpp"
#include "platform/program_end.hpp"
#include "platform/table_path.hpp"

#include <clocale>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    // Only a command line can name a theme: a plain start reads no theme folder.
    std::vector<std::string> themes;
    if (argc > 1)
        for (const platform::Theme& theme : platform::themes())
            themes.push_back(theme.name);
    flow::CommandLine line =
        flow::parse_command_line(std::vector<std::string>(argv + 1, argv + argc), themes);
    switch (line.action) {
    case flow::CommandLine::Action::help:
        std::fputs(flow::usage().c_str(), stdout);
        return 0;
    case flow::CommandLine::Action::version:
        std::fputs(flow::version().c_str(), stdout);
        return 0;
    case flow::CommandLine::Action::error:
        std::fprintf(stderr, "vorlantic: %s\n%s", line.error.c_str(), flow::usage().c_str());
        return 2;
    case flow::CommandLine::Action::run:
        break;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("vorlantic: needs an interactive terminal of at least 80x25 (standard input and "
                   "output both a terminal)\n",
                   stderr);
        return 1;
    }
    platform::set_theme(line.options.theme);
    std::setlocale(LC_ALL, "");
    platform::install_stop_handlers();
    platform::CupsPrinter printer;
    platform::set_printer_device(&printer);
    platform::TerminalGraphics graphics;
    platform::set_graphics(&graphics);
    try {
        std::string why;
        platform::FolderLock lock = platform::lock_working_folder(why);
        if (lock == platform::FolderLock::taken)
            platform::end_program("Another Vorlantic Quennick run is writing its levels in this "
                                  "folder. Let it finish, or start this one in another folder.\n");
        // Unlocked, a second run could write into this one's files unseen.
        if (lock == platform::FolderLock::unavailable)
            platform::end_program("This folder cannot be locked against another run (" + why +
                                  "). Start Vorlantic Quennick in another folder.\n");
        std::unique_ptr<platform::Console> terminal = platform::open_terminal();
        platform::set_console(terminal.get());
        flow::RunResult result = flow::run_program(line.options);
        std::fputs(result.message.c_str(), stdout);
        return result.status;
    } catch (const platform::ProgramEnd& end) {
        std::fputs(end.what(), stdout);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stdout, "Unexpected error (%s): the program stopped.\n", error.what());
        return 1;
    }
}
