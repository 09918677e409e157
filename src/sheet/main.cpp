// SPDX-License-Identifier: MIT
#include "sheet/draw/typeset.hpp"
#include "sheet/options.hpp"
#include "sheet/run.hpp"
#include "sheet/stops.hpp"

#include <clocale>
#include <iostream>
#include <new>

int main(int argc, char** argv) {
    sheet::prepare_process();
    std::setlocale(LC_ALL, "");
    try {
        sheet::Parsed parsed = sheet::parse_options(argc, argv);
        switch (parsed.action) {
        case sheet::Action::help:
            std::cout << sheet::usage();
            return 0;
        case sheet::Action::version:
            std::cout << sheet::version_text();
            return 0;
        case sheet::Action::error:
            std::cerr << "vorlantic-sheet: " << parsed.error << "\n" << sheet::usage();
            return 2;
        case sheet::Action::run:
            break;
        }
        int status = sheet::make_sheets(parsed.options, std::cout, std::cerr);
        sheet::release_fonts();
        return status;
    } catch (const std::bad_alloc&) {
        sheet::exit_out_of_memory();
    }
}
