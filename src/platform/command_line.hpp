// SPDX-License-Identifier: MIT
// The conventions both programs' command lines keep, as the GNU tools do: getopt_long's options,
// one line naming a mistake, then where the help is.
#pragma once

#include <getopt.h>
#include <string>

namespace platform {

// What is wrong with an option that getopt_long did not take, from its optopt and the word it
// passed last, among options (ended by an entry without a name): a short option that is no
// option's, or a long one ("--name", "--name=value") that is no option's, begins more than
// one, or has a value it does not take.
std::string option_problem(const option* options, int optopt, const std::string& word);
// The option whose value is missing as the user typed it: the long word getopt_long passed
// last, or the short letter optopt.
std::string option_typed(int optopt, const std::string& word);
// The line that follows a usage error, naming the program as it was started.
std::string try_help(const std::string& program);

} // namespace platform
