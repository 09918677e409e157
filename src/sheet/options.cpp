// SPDX-License-Identifier: MIT
#include "sheet/options.hpp"

#include "platform/command_line.hpp"
#include "platform/table_path.hpp"
#include "sheet/out/paper.hpp"
#include "sheet/read/text.hpp"

#include <algorithm>
#include <getopt.h>

namespace sheet {
namespace {

// Codes start at 256, above any character, so that in the one switch of parse_options they cannot
// meet the letters of the short options, such as 'p' (112).
enum LongOnly {
    PLAYERS = 256,
    PAPER,
    GRID,
    STYLE,
    SCALE,
    BOOK,
    HELP,
    VERSION,
    JOINS,
    NUMBERS,
    THEME
};

// clang-format off
const option LONG_OPTIONS[] = {
    {"format", required_argument, nullptr, 'f'},
    {"output", required_argument, nullptr, 'o'},
    {"players", no_argument, nullptr, PLAYERS},
    {"paper", required_argument, nullptr, PAPER},
    {"grid", required_argument, nullptr, GRID},
    {"style", required_argument, nullptr, STYLE},
    {"scale", required_argument, nullptr, SCALE},
    {"print", no_argument, nullptr, 'p'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {"book", required_argument, nullptr, BOOK},
    {"joins", required_argument, nullptr, JOINS},
    {"numbers", no_argument, nullptr, NUMBERS},
    {"theme", required_argument, nullptr, THEME},
    {nullptr, 0, nullptr, 0},
};
// clang-format on

bool format_named(const std::string& name, Format& format) {
    // The match is exact and minds case: "PDF" is unknown. The caller's format is written only on
    // a match.
    const std::pair<const char*, Format> names[] = {{"pdf", Format::pdf},
                                                    {"svg", Format::svg},
                                                    {"png", Format::png},
                                                    {"uvtt", Format::uvtt},
                                                    {"html", Format::html}};
    for (auto [known, value] : names) {
        if (name == known) {
            format = value;
            return true;
        }
    }
    return false;
}

// Like format_named, leaves mode untouched when the name is unknown, so the caller must look at
// the result before using it.
bool joins_named(const std::string& name, JoinMode& mode) {
    const std::pair<const char*, JoinMode> names[] = {
        {"suggest", JoinMode::suggest}, {"open", JoinMode::open}, {"none", JoinMode::none}};
    for (auto [known, value] : names) {
        if (name == known) {
            mode = value;
            return true;
        }
    }
    return false;
}

// The name must be longer than the ending, so a bare ".pdf" does not count. Testing the sizes
// first also keeps the subtraction from wrapping round on a short name.
bool ends_with(const std::string& name, const std::string& ending) {
    return name.size() > ending.size() &&
           name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// Lets through just these two endings, which is why web_book can tell the two kinds of book apart
// by testing one of them.
bool book_named(const std::string& name) {
    return ends_with(name, ".pdf") || ends_with(name, ".html");
}

// Starts from a fresh Parsed: options read before the error are dropped, and the caller gets only
// the action and the message.
Parsed failed(std::string why) {
    Parsed parsed;
    parsed.action = Action::error;
    parsed.error = std::move(why);
    return parsed;
}

} // namespace

// Meant for a name that parse_options has accepted; any other name also gives false here, just as
// a PDF does.
bool web_book(const std::string& name) {
    return ends_with(name, ".html");
}

// The switch has no default, so a compiler that warns of unhandled enumerators points here when a
// Format is added. The empty string after it serves only a value outside the enum.
const char* extension_of(Format format) {
    switch (format) {
    case Format::pdf:
        return ".pdf";
    case Format::svg:
        return ".svg";
    case Format::png:
        return ".png";
    case Format::uvtt:
        return ".dd2vtt";
    case Format::html:
        return ".html";
    }
    return "";
}

// The limits and defaults are typed into the text: a change to MIN_GRID, MAX_GRID,
// MAX_PICTURE_SIDE or to the names accepted by the parser has to be made here too.
std::string usage() {
    return "Usage: vorlantic-sheet [OPTION]... FILE...\n"
           "Makes a map picture, a printable sheet, a virtual-tabletop map and a web page\n"
           "of each dungeon level that vorlantic wrote (DLEV<n>.MOD, or DLEV<n>.PRN saved\n"
           "for the printer).\n"
           "\n"
           "  -f, --format=FORMAT  pdf (default), svg, png, uvtt or html; again for more\n"
           "  -o, --output=DIR     write the files into DIR (made if missing)\n"
           "      --players        the players' copy: the map alone, without secret doors,\n"
           "                       stairs, room numbers and suggested passages\n"
           "      --numbers        the room numbers on the players' copy\n"
           "      --style=STYLE    grey (default), blue (the classic) or ink (least toner)\n"
           "      --scale=SCALE    how far a square is, in feet or metres (default 5 feet)\n"
           "      --paper=SIZE     a4, letter, a3, a5, legal... (default: the system's)\n"
           "      --grid=PIXELS    pixels a map square in png and uvtt, 4 to 56 (default:\n"
           "                       the most that keeps the picture within 8192 pixels)\n"
           "      --joins=HOW      the passages that join the map's parts: suggest (drawn\n"
           "                       apart, the default), open (as the map's own; the default\n"
           "                       for uvtt) or none\n"
           "      --book=NAME.pdf  one PDF of all the FILEs given: a title page, the\n"
           "                       contents, then each level's map and key\n"
           "      --book=NAME.html one web page of all the FILEs given, a level at a time\n"
           "      --theme=NAME     the theme the level was built with, for the monsters'\n"
           "                       glosses (its tables after the working folder's)\n"
           "  -p, --print          send the PDF to the default printer (CUPS)\n"
           "  -q, --quiet          say nothing but errors\n"
           "  -h, --help           show this help and exit\n"
           "      --version        show the version and exit\n"
           "\n"
           "DLEV3.MOD gives DLEV3.pdf, DLEV3.svg, DLEV3.png, DLEV3.dd2vtt and DLEV3.html;\n"
           "the players' copy DLEV3-players.pdf and so on. With --print or --book and no\n"
           "--format, no file of a level is made; --print prints a PDF book.\n"
           "Exit status: 0 when all went well, 1 when a FILE is not a dungeon level or a\n"
           "file could not be written or printed, 2 for a wrong command line.\n";
}

// VORLANTIC_VERSION must be a string literal, as it is joined to its neighbours at compile time.
std::string version_text() {
    return "vorlantic-sheet " VORLANTIC_VERSION "\n"
           "Copyright (C) 2026 The Vorlantic Quennick developers\n"
           "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Works through the words in order and returns at the first error, --help or --version. So "--help
// --format=bad" shows the help, while "--format=bad --help" is an error.
Parsed parse_options(int argc, char** argv) {
    Parsed parsed;
    Options& options = parsed.options;
    // Stops getopt from printing messages of its own; problems travel in Parsed::error and main
    // prints them.
    opterr = 0;
    // 0, not 1: glibc then starts its scan afresh, whatever a parse before left.
    optind = 0;
    for (;;) {
        // The leading colon makes a missing value come back as ':' instead of '?', so it can have
        // its own message below.
        int code = getopt_long(argc, argv, ":f:o:pqh", LONG_OPTIONS, nullptr);
        if (code == -1) break;
        // optarg is null for an option without a value, and a std::string must not be built from
        // null.
        std::string value = optarg != nullptr ? optarg : "";
        switch (code) {
        case 'f': {
            Format format{};
            if (!format_named(value, format))
                return failed("unknown format '" + value + "' (pdf, svg, png, uvtt or html)");
            // A format given twice is kept once, at its first place: "-f svg -f pdf -f svg" gives
            // svg, then pdf.
            if (std::find(options.formats.begin(), options.formats.end(), format) ==
                options.formats.end())
                options.formats.push_back(format);
            break;
        }
        case 'o':
            // "--output=" arrives as an empty value, which in Options means beside each file, so
            // it is refused instead of being taken for that.
            if (value.empty()) return failed("--output needs a folder");
            options.output_dir = value;
            break;
        case PLAYERS:
            options.players = true;
            break;
        case PAPER: {
            std::optional<Paper> paper = paper_named(value);
            if (!paper)
                return failed("unknown paper '" + value + "' (a4, letter, a3, a5, legal, ...)");
            if (paper->width < MIN_PAPER_SIDE)
                return failed("paper '" + value + "' is too small for a sheet");
            // The size is looked up here only to check it; the options keep the name, whose empty
            // value stands for the system's paper.
            options.paper = value;
            break;
        }
        case STYLE: {
            const Style* style = style_named(value);
            if (style == nullptr)
                return failed("unknown style '" + value + "' (grey, blue or ink)");
            options.look.style = *style;
            break;
        }
        case SCALE: {
            std::optional<Scale> scale = parse_scale(value);
            if (!scale)
                return failed("--scale takes the length of a square in feet or metres, such as "
                              "'5 feet' or '1.5 m'");
            options.look.scale = *scale;
            break;
        }
        case GRID:
            // The number is parsed straight into the options, which is harmless on failure because
            // failed() returns a fresh Parsed. The lower limit also shuts out 0, so AUTO_GRID
            // cannot be typed: it comes only from leaving the option out.
            if (!parse_number(value, options.grid) || options.grid < MIN_GRID ||
                options.grid > MAX_GRID)
                return failed("--grid takes a number of pixels from " + std::to_string(MIN_GRID) +
                              " to " + std::to_string(MAX_GRID));
            break;
        case JOINS: {
            JoinMode mode{};
            if (!joins_named(value, mode))
                return failed("unknown --joins '" + value + "' (suggest, open or none)");
            // From here on the optional holds a value, so even "--joins=suggest" differs from no
            // --joins at all: it applies to the uvtt too.
            options.joins = mode;
            break;
        }
        case NUMBERS:
            options.numbers = true;
            break;
        case THEME:
            // The check hands back the problem as text, or nothing when the theme is known, so a
            // value here means failure.
            if (std::optional<std::string> why =
                    platform::unknown_theme(value, platform::theme_names()))
                return failed(*why);
            options.theme = value;
            break;
        case BOOK:
            if (!book_named(value))
                return failed("--book makes a PDF or a web page: give it a name ending in .pdf "
                              "or .html");
            options.book = value;
            break;
        case 'p':
            options.print = true;
            break;
        case 'q':
            options.quiet = true;
            break;
        case 'h':
        case HELP:
            // Returns before the check for files, so help needs none; the same goes for --version.
            parsed.action = Action::help;
            return parsed;
        case VERSION:
            parsed.action = Action::version;
            return parsed;
        case ':':
            return failed("option '" + platform::option_typed(optopt, argv[optind - 1]) +
                          "' needs a value");
        default:
            // Reached for an unknown or ambiguous option, and for a value given to one that takes
            // none.
            return failed(platform::option_problem(LONG_OPTIONS, optopt, argv[optind - 1]));
        }
    }
    // By now getopt_long has moved the plain words behind the options, so files may stand among
    // the options on the command line and still keep their order.
    for (int k = optind; k < argc; ++k)
        options.files.emplace_back(argv[k]);
    if (options.files.empty()) return failed("no module file given");
    // PDF is the default only when nothing else was asked for. With --print or --book the list
    // stays empty, which tells the run to make no file for a single level.
    if (options.formats.empty() && !options.print && options.book.empty())
        options.formats.push_back(Format::pdf);
    return parsed;
}

} // namespace sheet
