// SPDX-License-Identifier: MIT
// The printable sheet: page 1 the map with its title and legend, fitted to the page (turned
// for a map wider than tall); then, in the gamemaster's copy, the module, a room never split
// over two pages where it fits on one. Every page ends with the level and "page x of y".
#pragma once

#include "sheet/out/output_file.hpp"
#include "sheet/out/paper.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <string>

namespace sheet {

// Writes the PDF; returns its number of pages.
int write_pdf(const Level& level, const Plan& plan, const Paper& paper, const Sink& sink);

} // namespace sheet
