// SPDX-License-Identifier: MIT
#include "sheet/copies.hpp"

#include <algorithm>
#include <cmath>

namespace sheet {

// Turns the options into the drawing plans of one level and picks the grid size of its pictures.
// The joins are worked out first and handed to each make_plan call, so the copies agree on where
// they lie and differ only in how they show them. A plan whose output is not asked for stays
// default-constructed.
Plans make_plans(const Level& level, const Options& options) {
    const JoinMode pictures = options.joins.value_or(JoinMode::suggest);
    const JoinMode tabletop = options.joins.value_or(JoinMode::open);
    auto wanted = [&](Format format) {
        return std::find(options.formats.begin(), options.formats.end(), format) !=
               options.formats.end();
    };
    const bool uvtt = wanted(Format::uvtt);
    JoinPlan joins;
    if (pictures != JoinMode::none || (uvtt && tabletop != JoinMode::none))
        joins = plan_joins(level.map);
    Plans plans;
    plans.picture = make_plan(level, {options.players, options.numbers, pictures}, joins);
    if (uvtt) {
        plans.sight = make_plan(level, {options.players, options.numbers, tabletop}, joins);
        plans.image = make_plan(level, {true, options.numbers, tabletop}, joins);
    }
    if (wanted(Format::html) || (!options.book.empty() && web_book(options.book)))
        plans.players = make_plan(level, {true, options.numbers, pictures}, joins);
    return plans;
}

int grid_for(const Options& options, double width, double height) {
    if (options.grid != AUTO_GRID) return options.grid;
    const double side = std::max(width, height);
    // Rounding down keeps the long side within the limit, but MIN_GRID has the last word, so a
    // very large map can still pass it.
    return std::clamp(static_cast<int>(std::floor(MAX_PICTURE_SIDE / side)), MIN_GRID, MAX_GRID);
}

int svg_grid(const Options& options) {
    return options.grid != AUTO_GRID ? options.grid : SVG_GRID;
}

} // namespace sheet
