// SPDX-License-Identifier: MIT
// The command line of vorlantic-sheet, parsed GNU style into one struct before anything runs.
#pragma once

#include "sheet/draw/picture.hpp"
#include "sheet/plan/joins.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sheet {

enum class Format { pdf, svg, png, uvtt, html };

// Pixels a map square: by default the most that keeps the picture's long side within
// MAX_PICTURE_SIDE pixels, as tabletops want; a small map's picture (146 squares wide with its
// margins) takes 56, the most a picture takes by default and the most allowed.
constexpr int AUTO_GRID = 0;
constexpr int MIN_GRID = 4;
constexpr int MAX_GRID = 56;
constexpr int MAX_PICTURE_SIDE = 8192;
// The SVG's user units a square unless --grid says: it scales to any size.
constexpr int SVG_GRID = 20;

struct Options {
    std::vector<Format> formats; // each once, in the order given
    std::string output_dir;      // empty: beside each file
    bool players = false;
    std::string paper; // a size the paper library knows; empty: the system's
    Look look;         // --style, --scale
    int grid = AUTO_GRID;
    std::optional<JoinMode> joins; // unset: suggested on the pictures, opened in the uvtt
    bool numbers = false;          // room numbers on the players' copy
    bool print = false;
    bool quiet = false;
    std::string book; // one file of every level given: a PDF, or a web page; empty: none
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
// Whether a book of that name is the web page (NAME.html) rather than the PDF (NAME.pdf).
bool web_book(const std::string& name);
// The file's extension for a format (".pdf", ".dd2vtt").
const char* extension_of(Format format);

} // namespace sheet
