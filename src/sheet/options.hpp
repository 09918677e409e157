// SPDX-License-Identifier: MIT
// The command line of vorlantic-sheet, parsed GNU style into one struct before anything runs.
#pragma once

#include "sheet/out/paper.hpp"

#include <string>
#include <vector>

namespace sheet {

enum class Format { pdf, svg, png, uvtt, html };

// Pixels a map square by default: a large map's picture (200 squares high with its title and
// legend) stays at 4000 pixels, and at the most allowed, 8000.
constexpr int DEFAULT_GRID = 20;
constexpr int MIN_GRID = 4;
constexpr int MAX_GRID = 40;

struct Options {
    std::vector<Format> formats; // each once, in the order given
    std::string output_dir;      // empty: beside each file
    bool players = false;
    PaperChoice paper = PaperChoice::system;
    int grid = DEFAULT_GRID;
    bool print = false;
    bool quiet = false;
    std::string book; // one file of every level given; empty: none
    std::vector<std::string> files;
};

enum class Action { run, help, version, error };

struct Parsed {
    Action action = Action::run;
    Options options;
    std::string error; // with Action::error
};

Parsed parse_options(int argc, char** argv);
// The --help text.
std::string usage();
std::string version_text();
// The file's extension for a format (".pdf", ".dd2vtt").
const char* extension_of(Format format);

} // namespace sheet
