// SPDX-License-Identifier: MIT
// The web page's map: the picture the SVG file shows, inline, once for the gamemaster's view and
// once for the players' (no secret door, room number or stairs), both under one frame that the
// page's script zooms and pans, and over every room a link to its entry in the key.
#pragma once

#include "sheet/draw/picture.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <string>
#include <string_view>

namespace sheet {

// The picture's SVG with every id and every reference to one begun with prefix, so that
// several pictures can stand in one page; the XML declaration is left out.
std::string scoped_svg(std::string_view svg, std::string_view prefix);

// The map's markup. With no gamemaster's plan (the players' copy) it holds the players' picture
// alone and no room links. ids begins every id the map makes ("" on a page of one level); the
// look is the map's style and scale.
std::string map_markup(const Level& level, const Plan* gamemaster, const Plan& players, int grid,
                       std::string_view ids, const Look& look = {});

} // namespace sheet
