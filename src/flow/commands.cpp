// SPDX-License-Identifier: MIT
#include "flow/commands.hpp"

#include <algorithm>

namespace flow {
namespace {

// Builds the command lines of the closing notice as text; nothing here runs them. Program names,
// themes, folders and file names pass through shell_word, and the other functions join the results
// with options. sheets_command may shorten its file list to patterns, and rebuild_command turns a
// run's options back into the words parse_command_line reads.
constexpr const char* SHEET_PROGRAM = "vorlantic-sheet";

bool plain_shell_char(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           std::string_view("_-./:=,+@%").find(ch) != std::string_view::npos;
}

std::string size_word(program::dos_int rows) {
    return rows == 24 ? "large" : rows == 16 ? "medium" : "small";
}

// The options of a run without the dialogue, as they stood in the answers taken.
std::string answer_options(const Answers& answers) {
    std::string levels;
    // The comma goes before every level but the first, so levels 3 and 5 give 3,5.
    for (program::dos_int level : answers.character_levels)
        levels += (levels.empty() ? "" : ",") + std::to_string(level);
    return " --size " + size_word(answers.size) + (answers.printer ? " --printer" : " --disk") +
           " --levels " + std::to_string(answers.levels) + " --character-level " + levels;
}

} // namespace

std::string shell_word(const std::string& word) {
    // all_of holds for an empty word, so that is tested apart: unquoted, it would vanish from the
    // command instead of standing as ''.
    if (!word.empty() && std::all_of(word.begin(), word.end(), plain_shell_char)) return word;
    std::string quoted = "'";
    // Single quotes cannot hold a single quote, so each one closes the quoting, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char ch : word)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

std::string sheet_program(const std::string& program) {
    std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return SHEET_PROGRAM;
    return program.substr(0, slash + 1) + SHEET_PROGRAM;
}

std::string sheets_command(const std::string& program, const std::string& theme,
                           const std::vector<std::string>& files,
                           const std::vector<std::string>& left_over,
                           const std::string& folder_prefix, std::size_t most) {
    std::string lead = shell_word(sheet_program(program));
    if (!theme.empty()) lead += " --theme " + shell_word(theme);
    std::string command = lead;
    for (const std::string& name : files)
        command += " " + shell_word(name);
    if (command.size() <= most || !left_over.empty()) return command;
    command = lead;
    // The folder is quoted apart from the pattern, as a quoted * would not expand: with the folder
    // my dir/ the word is 'my dir/'DLEV*.MOD.
    const std::string folder = folder_prefix.empty() ? "" : shell_word(folder_prefix);
    for (const char* kind : {".MOD", ".PRN"})
        if (std::any_of(files.begin(), files.end(),
                        [&](const std::string& name) { return name.ends_with(kind); }))
            command += " " + folder + "DLEV*" + kind;
    return command;
}

std::string rebuild_command(const Options& options, std::uint32_t seed) {
    std::string command = shell_word(options.program) + " --seed " + std::to_string(seed);
    if (!options.theme.empty()) command += " --theme " + shell_word(options.theme);
    if (options.answers) command += answer_options(*options.answers);
    if (options.fresh) command += " --fresh";
    if (!options.directory.empty()) command += " -C " + shell_word(options.directory);
    return command;
}

} // namespace flow
