// SPDX-License-Identifier: MIT
// One run of vorlantic-sheet: every file given read into its level and turned into the formats
// asked for, each file whole or not at all, and printed when asked.
#pragma once

#include "sheet/options.hpp"

#include <ostream>

namespace sheet {

// Makes the sheets; says what it made on out (unless quiet) and what went wrong on err.
// Returns the exit status: 0, or 1 when some file failed.
int make_sheets(const Options& options, std::ostream& out, std::ostream& err);

// The file a format of input goes to.
std::string output_path(const Options& options, const std::string& input, Format format);

} // namespace sheet
