// SPDX-License-Identifier: MIT
// The size and output menu: map size (8, 16 or 24 rows) and output (printer or disk).
#pragma once

namespace flow {

// Runs the menu until 6 is pressed. On return size is 8, 16 or 24 and exactly one of pron and
// dsk is 1.
void inquire_size();

// Waits for a key from 1 to 7 and returns its character code; other keys are dropped.
int Pause();

} // namespace flow
