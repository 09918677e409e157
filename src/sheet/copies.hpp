// SPDX-License-Identifier: MIT
// The plans one level's files are drawn from, as the options ask: the pictures' (PDF, SVG, PNG;
// the joins suggested by default), the tabletop map's walls and portals (the joins opened by
// default; the gamemaster's keeps every secret door as a portal), and the tabletop map's image,
// which every player sees and so shows no more than the players' copy. The joins are planned
// once for all of them.
#pragma once

#include "sheet/options.hpp"
#include "sheet/plan/plan.hpp"

namespace sheet {

struct Plans {
    Plan picture;
    Plan sight;   // the .dd2vtt's walls and portals
    Plan image;   // the .dd2vtt's picture
    Plan players; // the web page's players' view: no secret door, stairs or suggestion, no
                  // number unless --numbers asks
};

Plans make_plans(const Level& level, const Options& options);

// The grid of a picture width x height squares: the one asked for, else the most that keeps
// its long side within MAX_PICTURE_SIDE pixels.
int grid_for(const Options& options, double width, double height);
// The grid of the pictures drawn as SVG (the SVG file and the web page's map): the one asked
// for, else SVG_GRID.
int svg_grid(const Options& options);

} // namespace sheet
