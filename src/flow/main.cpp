// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"
#include "flow/options.hpp"
#include "flow/usage.hpp"
#include "platform/command_line.hpp"
#include "platform/console_curses.hpp"
#include "platform/console_silent.hpp"
#include "platform/folder_lock.hpp"
#include "platform/graphics/terminal.hpp"
#include "platform/interrupt.hpp"
#include "platform/output_folder.hpp"
#include "platform/printer_cups.hpp"
#include "platform/program_end.hpp"
#include "platform/table_path.hpp"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Text for standard output that must arrive: a full disk or a closed pipe is a failure.
int put_out(const std::string& text, int status) {
    std::fputs(text.c_str(), stdout);
    // fputs may only fill the buffer, so a full disk can show first at the flush; ferror also
    // catches a write that failed earlier. Either one replaces the caller's status with 1.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "vorlantic: cannot write to standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return status;
}

} // namespace

// Reads the command line, sets up the devices and the output folder, runs the program and turns
// the outcome into an exit status: 2 for a command line that cannot be used, 1 for a failure or a
// run with the dialogue, 0 for help, version and a run without the dialogue that went well. The
// folder is locked before the terminal is opened, so a refusal prints on an ordinary screen.
int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0][0] != '\0' ? argv[0] : "vorlantic";
    // Only a command line can name a theme: a plain start reads no theme folder.
    const std::vector<std::string> themes =
        argc > 1 ? platform::theme_names() : std::vector<std::string>{};
    flow::CommandLine line =
        flow::parse_command_line(std::vector<std::string>(argv + 1, argv + argc), themes);
    line.options.program = program;
    switch (line.action) {
    case flow::CommandLine::Action::help:
        return put_out(flow::usage(), 0);
    case flow::CommandLine::Action::version:
        return put_out(flow::version(), 0);
    case flow::CommandLine::Action::error:
        std::fprintf(stderr, "vorlantic: %s\n%s", line.error.c_str(),
                     platform::try_help(program).c_str());
        return 2;
    case flow::CommandLine::Action::run:
        break;
    }
    // Without the dialogue the command line gave every answer: no terminal is needed, and what
    // goes wrong goes to standard error.
    const bool dialogue = !line.options.answers;
    std::FILE* failures = dialogue ? stdout : stderr;
    if (dialogue && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
        std::fputs("vorlantic: needs an interactive terminal of at least 80x25 (standard input and "
                   "output both a terminal)\n",
                   stderr);
        return 1;
    }
    platform::set_theme(line.options.theme);
    std::setlocale(LC_ALL, "");
    platform::install_stop_handlers();
    // The printer and the graphics are registered by address, so they stand outside the try block
    // and outlive run_program.
    platform::CupsPrinter printer;
    platform::set_printer_device(&printer);
    platform::TerminalGraphics graphics;
    platform::set_graphics(&graphics);
    try {
        platform::set_output_folder(line.options.directory);
        platform::make_output_folder();
        std::string why;
        platform::FolderLock lock = platform::lock_working_folder(why);
        if (lock == platform::FolderLock::taken)
            platform::end_program("Another Vorlantic Quennick run is writing its levels in this "
                                  "folder. Let it finish, or start this one in another folder.\n");
        // Unlocked, a second run could write into this one's files unseen.
        if (lock == platform::FolderLock::unavailable)
            platform::end_program("This folder cannot be locked against another run (" + why +
                                  "). Start Vorlantic Quennick in another folder.\n");
        std::unique_ptr<platform::Console> terminal;
        if (dialogue)
            terminal = platform::open_terminal();
        else
            terminal = std::make_unique<platform::SilentConsole>();
        // terminal keeps the ownership; the platform gets a plain pointer, which must not be used
        // once this block ends.
        platform::set_console(terminal.get());
        flow::RunResult result = flow::run_program(line.options);
        // A run with the dialogue keeps status 1 even when it went well, so its closing notice is
        // printed here too, on standard output. run_program has ended the console by now, so the
        // text lands on the restored screen.
        if (result.status != 0) {
            std::fputs(result.message.c_str(), failures);
            return result.status;
        }
        return put_out(result.message, result.status);
    } catch (const platform::ProgramEnd& end) {
        // Covers a ProgramEnd from the set-up steps above; one thrown while levels are built is
        // caught in run_program and comes back as a message.
        std::fputs(end.what(), failures);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(failures, "Unexpected error (%s): the program stopped.\n", error.what());
        return 1;
    }
}
