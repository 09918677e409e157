// SPDX-License-Identifier: MIT
// How the joins and the entrance look: a colour of their own, violet, that no symbol of the
// builder's map takes, and a dashed outline, so a suggested passage is never taken for one of the
// map's own.
#pragma once

#include "sheet/draw/style.hpp"

namespace sheet::style {

// The joins' floor, JOIN_FILL, is each style's own (style.hpp).
constexpr Colour JOIN_EDGE{0.42, 0.24, 0.64};
constexpr Colour ENTRANCE{0.05, 0.46, 0.22};

// In map squares.
constexpr double JOIN_EDGE_WIDTH = 0.16;
constexpr double JOIN_DASH = 0.5;
constexpr double JOIN_GAP = 0.3;
constexpr double JOIN_DOORWAY_WIDTH = 0.45; // over the map's wall where the join opens
constexpr double JOIN_LABEL_SIZE = 1.4;
constexpr double ENTRANCE_WIDTH = 0.4;
constexpr double ENTRANCE_HEAD = 1.0; // the arrowhead's length, and its width

} // namespace sheet::style
