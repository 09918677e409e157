// SPDX-License-Identifier: MIT
// The level as one web page (DLEV<n>.html), or several levels as one (the book): the map to zoom,
// pan and click, the key to search, damage boxes to tick, and a view for the players. The script
// and the style sheet stand in the page, which needs no other file and asks nothing of the
// network; the module's words are put in as text, never into the script.
#pragma once

#include "sheet/draw/picture.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace sheet {

struct PageLevel {
    const Level* level;
    const Plan* plan;    // a players' plan makes the players' copy: the map alone
    const Plan* players; // the players' view of the map
};

// The page of one level, its pictures made at grid pixels a square in the look's style and scale.
std::string html_page(const PageLevel& level, int grid, const Look& look = {});

// One page of several levels, one shown at a time; name is the book's file name.
std::string html_book(const std::vector<PageLevel>& levels, int grid, std::string_view name,
                      const Look& look = {});

} // namespace sheet
