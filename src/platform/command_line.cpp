// SPDX-License-Identifier: MIT
#include "platform/command_line.hpp"

#include <string_view>
#include <vector>

namespace platform {

std::string long_option_problem(const option* options, const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
    std::vector<const option*> matches;
    for (const option* known = options; known->name != nullptr; ++known) {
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

std::string try_help(const std::string& program) {
    return "Try '" + program + " --help' for more information.\n";
}

} // namespace platform
