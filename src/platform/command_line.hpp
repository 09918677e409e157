// SPDX-License-Identifier: MIT
// The conventions both programs' command lines keep, as the GNU tools do: getopt_long's options,
// one line naming a mistake, then where the help is.
#pragma once

#include <getopt.h>
#include <string>

namespace platform {

// What is wrong with the long option arg ("--name" or "--name=value") that getopt_long did not
// take, among options (ended by an entry without a name): a name that is no option's, the
// beginning of more than one, or a value given to one that takes none.
std::string long_option_problem(const option* options, const std::string& arg);
// The line that follows a usage error, naming the program as it was started.
std::string try_help(const std::string& program);

} // namespace platform
