// SPDX-License-Identifier: MIT
// Graphics start-up and the title screen, drawn with stroked fonts before the menu.
#pragma once

namespace flow {

// Registers the built-in drivers and fonts and opens the graphics screen with adapter
// detection; sets GraphDriver, GraphMode and ErrorCode. Ends the program when it cannot.
void initialize();

// Draws the title on the open graphics screen and returns once a key is pending, leaving
// the key for the menu.
void title();

} // namespace flow
