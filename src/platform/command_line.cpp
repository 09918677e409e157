// SPDX-License-Identifier: MIT
#include "platform/command_line.hpp"

#include <string_view>
#include <vector>

namespace platform {

namespace {

std::string long_option_problem(const option* options, const std::string& arg) {
    const std::size_t equals = arg.find('=');
    // Drops the dashes and any value: "--out=x" has its '=' at 5, so three characters from index 2
    // give "out".
    const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
    std::vector<const option*> matches;
    for (const option* known = options; known->name != nullptr; ++known) {
        // An exact name discards the prefix matches gathered so far, so with "input" and "in" both
        // listed, "--in" is not ambiguous.
        if (name == known->name) {
            matches = {known};
            break;
        }
        if (std::string_view(known->name).starts_with(name)) matches.push_back(known);
    }
    if (matches.size() == 1 && equals != std::string::npos && matches[0]->has_arg == no_argument)
        return std::string("option '--") + matches[0]->name + "' takes no value";
    if (matches.size() > 1) {
        std::string names;
        for (const option* match : matches)
            names += std::string(names.empty() ? "" : ", ") + "--" + match->name;
        return "option '--" + name + "' is ambiguous: " + names;
    }
    return "unknown option '" + arg.substr(0, equals) + "'";
}

// A short option's error can come while getopt_long is still inside a cluster of letters, so
// the word passed last only names the option when the option of that name is optopt's.
bool word_names(const option* options, const std::string& word, int optopt) {
    if (!word.starts_with("--")) return false;
    // getopt_long leaves optopt at 0 for an unknown or ambiguous long word, which has no val to
    // compare.
    if (optopt == 0) return true;
    // Without an '=', npos - 2 is still far longer than the word, so substr takes everything after
    // the dashes.
    const std::string name = word.substr(2, word.find('=') - 2);
    for (const option* known = options; known->name != nullptr; ++known)
        if (known->val == optopt && std::string_view(known->name).starts_with(name)) return true;
    return false;
}

} // namespace

std::string option_problem(const option* options, int optopt, const std::string& word) {
    // Only 1 to 255 is taken as a letter; any other optopt is explained from the word.
    if (!word_names(options, word, optopt) && optopt > 0 && optopt < 256)
        return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
    return long_option_problem(options, word);
}

std::string option_typed(int optopt, const std::string& word) {
    // A long word such as "--size=4" comes back as "--size"; without an '=', substr gets npos and
    // keeps it whole.
    if (word.starts_with("--") || optopt <= 0 || optopt >= 256)
        return word.substr(0, word.find('='));
    return std::string("-") + static_cast<char>(optopt);
}

std::string try_help(const std::string& program) {
    return "Try '" + program + " --help' for more information.\n";
}

} // namespace platform
