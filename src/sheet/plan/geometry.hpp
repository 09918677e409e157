// SPDX-License-Identifier: MIT
// The plan's geometry in map squares: points, segments and lines of points.
#pragma once

#include "dlev/shapes.hpp"

#include <vector>

namespace sheet {

using dlev::Point;
using dlev::Segment;

using Polyline = std::vector<Point>;

} // namespace sheet
