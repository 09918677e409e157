// SPDX-License-Identifier: MIT
#include "flow/options.hpp"

#include "platform/command_line.hpp"
#include "platform/table_path.hpp"
#include "program/reply.hpp"

#include <algorithm>
#include <limits>

namespace flow {
namespace {

// Turns the words of a command line into a CommandLine: an action, the options of a run, or an
// error message. parse_command_line walks the words with getopt_long; seed_value, size_value and
// level_list return nullopt for a bad value, and the first problem ends the parse through failed.
// An option that answers a question of the dialogue marks the run as one without it, and
// complete_answers then checks those answers together after the last option.
constexpr std::uint64_t MOST_SEED = std::numeric_limits<std::uint32_t>::max();

// The codes start at 256, above the character codes, so none can collide with 'C', 'h' or the ':'
// and '?' that getopt_long returns.
enum LongOnly {
    SEED = 256,
    THEME,
    SIZE,
    DISK,
    PRINTER,
    LEVELS,
    CHARACTER_LEVEL,
    FRESH,
    HELP,
    VERSION
};

// --directory gives 'C', so it shares a case with -C. The row of nulls ends the table for
// getopt_long, which is given no count.
const option LONG_OPTIONS[] = {
    {"seed", required_argument, nullptr, SEED},
    {"theme", required_argument, nullptr, THEME},
    {"size", required_argument, nullptr, SIZE},
    {"disk", no_argument, nullptr, DISK},
    {"printer", no_argument, nullptr, PRINTER},
    {"levels", required_argument, nullptr, LEVELS},
    {"character-level", required_argument, nullptr, CHARACTER_LEVEL},
    {"directory", required_argument, nullptr, 'C'},
    {"fresh", no_argument, nullptr, FRESH},
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {nullptr, 0, nullptr, 0},
};

// A seed is plain decimal digits, 0 to 4294967295; leading zeros count for nothing.
std::optional<std::uint32_t> seed_value(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // The test after each digit keeps value within 32 bits, so the next step cannot overflow
        // 64. 4294967296 is refused at its last digit: 429496729 * 10 + 6 is one over MOST_SEED.
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
        if (value > MOST_SEED) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<program::dos_int> size_value(const std::string& text) {
    const std::pair<const char*, program::dos_int> sizes[] = {
        {"small", 8}, {"medium", 16}, {"large", 24}};
    for (auto [name, rows] : sizes)
        if (text == name) return rows;
    return std::nullopt;
}

// Levels as the character-level prompt takes them: digits alone, 1 to 32767, a comma between
// two of them.
std::optional<std::vector<program::dos_int>> level_list(const std::string& text) {
    std::vector<program::dos_int> levels;
    std::size_t at = 0;
    for (;;) {
        std::size_t comma = text.find(',', at);
        // For 3,5 the first piece is one character from 0 and the second starts at 2. With no
        // comma left, comma is npos and the count runs far past the end, which substr cuts to the
        // rest of the text.
        std::optional<program::dos_int> level = program::reply_level(text.substr(at, comma - at));
        if (!level) return std::nullopt;
        levels.push_back(*level);
        if (comma == std::string::npos) return levels;
        at = comma + 1;
    }
}

// The result holds only the action and the message; options read before the error are dropped.
CommandLine failed(std::string why) {
    CommandLine line;
    line.action = CommandLine::Action::error;
    line.error = std::move(why);
    return line;
}

std::string missing_value(const std::string& arg, int code,
                          const std::vector<std::string>& themes) {
    // code is optopt, which for a long option holds its code from LONG_OPTIONS. The default serves
    // --levels and --character-level.
    switch (code) {
    case SEED:
        return "option '" + arg + "' needs a number";
    case THEME:
        return "option '" + arg +
               "' needs a theme's name; the themes are: " + platform::theme_list(themes);
    case SIZE:
        return "option '" + arg + "' needs a size: small, medium or large";
    case 'C':
        return "option '" + arg + "' needs a folder";
    default:
        return "option '" + arg + "' needs a number";
    }
}

// The options of a run without the dialogue make one together: the character levels are
// needed, the number of levels follows from them where it is not given.
std::optional<std::string> complete_answers(Answers& answers, bool levels_given) {
    if (answers.character_levels.empty())
        return "a run without the dialogue needs --character-level: the level of the player "
               "characters";
    const int given = static_cast<int>(answers.character_levels.size());
    // Character levels 3,5 alone make a dungeon of 2 levels; with --levels 1 they are refused,
    // with --levels 4 they pass.
    if (!levels_given) answers.levels = given;
    if (answers.levels < given)
        return "--character-level gives " + std::to_string(given) + " levels, --levels only " +
               std::to_string(answers.levels);
    return std::nullopt;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args,
                               const std::vector<std::string>& themes) {
    std::vector<std::string> words = {"vorlantic"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // words is complete before its addresses are taken: adding a word later could move the strings
    // and leave these pointers dangling. getopt_long may reorder the pointers, not the words.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    CommandLine line;
    Options& options = line.options;
    Answers answers;
    bool dialogue_free = false;
    bool levels_given = false;
    bool disk_given = false;
    opterr = 0;
    // 0, not 1: glibc then starts its scan afresh, whatever a parse before left.
    optind = 0;
    for (;;) {
        // The leading ':' makes a missing value come back as ':' instead of '?', so it gets its
        // own message below.
        int code = getopt_long(argc, argv.data(), ":C:h", LONG_OPTIONS, nullptr);
        if (code == -1) break;
        const std::string value = optarg != nullptr ? optarg : "";
        switch (code) {
        case SEED:
            options.seed = seed_value(value);
            if (!options.seed)
                return failed("the seed must be a whole number from 0 to 4294967295, not '" +
                              value + "'");
            break;
        case THEME:
            if (std::optional<std::string> why = platform::unknown_theme(value, themes))
                return failed(*why);
            options.theme = value;
            break;
        case SIZE: {
            std::optional<program::dos_int> rows = size_value(value);
            if (!rows) return failed("unknown size '" + value + "' (small, medium or large)");
            answers.size = *rows;
            dialogue_free = true;
            break;
        }
        case DISK:
        case PRINTER:
            // Giving the same one twice passes. disk_given is needed because a false
            // answers.printer does not tell --disk from no choice at all.
            if (code == DISK ? answers.printer : disk_given)
                return failed("--disk and --printer each choose the output: give one of them");
            answers.printer = code == PRINTER;
            disk_given = code == DISK;
            dialogue_free = true;
            break;
        case LEVELS: {
            std::optional<program::dos_int> levels = program::reply_level(value);
            if (!levels)
                return failed("--levels takes a number from 1 to 32767, not '" + value + "'");
            answers.levels = *levels;
            levels_given = true;
            dialogue_free = true;
            break;
        }
        case CHARACTER_LEVEL: {
            std::optional<std::vector<program::dos_int>> levels = level_list(value);
            if (!levels)
                return failed("--character-level takes levels from 1 to 32767 with a comma "
                              "between two, not '" +
                              value + "'");
            answers.character_levels = *levels;
            dialogue_free = true;
            break;
        }
        case 'C':
            if (value.empty()) return failed("option '--directory' needs a folder");
            options.directory = value;
            break;
        case FRESH:
            options.fresh = true;
            break;
        case 'h':
        case HELP:
            // Help ends the scan at once: --help --size huge shows the help, while --size huge
            // --help fails on the size first.
            line.action = CommandLine::Action::help;
            return line;
        case VERSION:
            line.action = CommandLine::Action::version;
            return line;
        case ':':
            return failed(
                missing_value(platform::option_typed(optopt, argv[optind - 1]), optopt, themes));
        default:
            return failed(platform::option_problem(LONG_OPTIONS, optopt, argv[optind - 1]));
        }
    }
    // By default getopt_long moves plain words behind the options, so optind now stands at the
    // first of them.
    if (optind < argc) return failed("unexpected argument '" + std::string(argv[optind]) + "'");
    if (dialogue_free) {
        // This waits for the end of the scan, since --levels may follow --character-level. Setting
        // options.answers is what makes main and run_program leave out the dialogue.
        if (std::optional<std::string> problem = complete_answers(answers, levels_given))
            return failed(*problem);
        options.answers = answers;
    }
    return line;
}

} // namespace flow
