// SPDX-License-Identifier: MIT
// What the program says of itself on the command line: --help and --version.
#pragma once

#include <string>

namespace flow {

// The --help text, listing the themes, and the --version text, each ending in a line end.
std::string usage();
std::string version();

} // namespace flow
