// SPDX-License-Identifier: MIT
// The places on the 80x25 screen that more than one subsystem writes to.
#pragma once

namespace program {

// The status line the map generator, the map printout and the module writer each write at:
// the room count while a map is filled, then where the map and the module go.
constexpr int STATUS_COL = 30;
constexpr int STATUS_ROW = 15;

} // namespace program
