// SPDX-License-Identifier: MIT
#include "platform/command_line.hpp"
#include "sheet/draw/typeset.hpp"
#include "sheet/options.hpp"
#include "sheet/run.hpp"
#include "sheet/stops.hpp"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iostream>
#include <new>

namespace {

// What went to standard output must have arrived: a full disk or a closed pipe is a failure.
int output_kept(int status) {
    // Cleared first, so a reason is printed only when this flush sets one. A stream that had
    // already failed earlier leaves it 0, and the message then ends without a reason.
    errno = 0;
    if (std::cout.flush()) return status;
    std::cerr << "vorlantic-sheet: cannot write to standard output"
              << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
    // Overrides the status handed in: a run whose sheets were made still ends in 1 when its output
    // is lost.
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    sheet::prepare_process();
    std::setlocale(LC_ALL, "");
    // argv may be empty, or its first word an empty string; the hint to try the help then needs a
    // name of its own.
    const std::string program = argc > 0 && argv[0][0] != '\0' ? argv[0] : "vorlantic-sheet";
    try {
        sheet::Parsed parsed = sheet::parse_options(argc, argv);
        switch (parsed.action) {
        case sheet::Action::help:
            std::cout << sheet::usage();
            return output_kept(0);
        case sheet::Action::version:
            std::cout << sheet::version_text();
            return output_kept(0);
        case sheet::Action::error:
            std::cerr << "vorlantic-sheet: " << parsed.error << "\n" << platform::try_help(program);
            // 2 keeps a wrong command line apart from the 1 of a failed file.
            return 2;
        case sheet::Action::run:
            break;
        }
        int status = sheet::make_sheets(parsed.options, std::cout, std::cerr);
        sheet::release_fonts();
        return output_kept(status);
    } catch (const std::bad_alloc&) {
        sheet::exit_out_of_memory();
    }
}
