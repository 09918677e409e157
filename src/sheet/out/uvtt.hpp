// SPDX-License-Identifier: MIT
// The level as a Universal VTT map (the .dd2vtt files that virtual tabletops import): the map's
// size in squares, its walls as lines of sight, its doors as closed portals, and its picture.
#pragma once

#include "sheet/out/output_file.hpp"
#include "sheet/plan/plan.hpp"

#include <functional>
#include <string>

namespace sheet {

constexpr double UVTT_FORMAT = 0.3;

// The map's JSON; png is the picture of the bare map at grid pixels a square.
std::string uvtt_json(const Plan& plan, int grid, const std::string& png);

// The same JSON into sink, the picture's PNG put in as image(sink) makes it: neither the PNG
// nor its text is held whole, which for a large map at a fine grid is megabytes a file.
void write_uvtt(const Plan& plan, int grid, const std::function<void(const Sink&)>& image,
                const Sink& sink);

} // namespace sheet
