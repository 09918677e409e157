// SPDX-License-Identifier: MIT
// How a cell's side opens: not at all, as a passage's mouth, a door or a secret door.
#pragma once

#include "dlev/shapes.hpp"
#include "sheet/read/level.hpp"

namespace sheet {

enum class Opening { closed, open, door, secret };

Opening opening_at(const Cell& cell, dlev::Side side);

// The side across a boundary from this one.
dlev::Side across(dlev::Side side);

} // namespace sheet
