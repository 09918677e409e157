// SPDX-License-Identifier: MIT
// A call that would lose a file is refused before anything is written: a sheet that would take
// the place of a file given to read, or two files given whose sheets would take one name.
#pragma once

#include "sheet/options.hpp"

#include <string>

namespace sheet {

// Why the call must be refused, naming the files; empty when it may go ahead.
std::string refusal(const Options& options);

} // namespace sheet
