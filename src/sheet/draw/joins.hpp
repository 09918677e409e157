// SPDX-License-Identifier: MIT
// The joins and the entrance on the map: the suggested passages' floor, dashed walls and
// doorways, every join's label, the entrance arrow, and their samples in the legend.
#pragma once

#include "sheet/draw/style.hpp"
#include "sheet/plan/plan.hpp"

#include <cairo.h>

namespace sheet {

// The suggested passages' floor, over the rock and under the map's walls, in the style's colour.
void draw_suggested_floor(cairo_t* cr, const Plan& plan, const Style& style);
// Their walls and doorways, the labels and the entrance arrow, over the map.
void draw_join_marks(cairo_t* cr, const Plan& plan, const Style& style);

// The legend's samples of a suggested passage and of the entrance, in a box of width x height,
// over the style's rock.
void draw_suggested_sample(cairo_t* cr, double width, double height, const Style& style);
void draw_entrance_sample(cairo_t* cr, double width, double height, const Style& style);

} // namespace sheet
