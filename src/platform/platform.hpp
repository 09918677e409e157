// SPDX-License-Identifier: MIT
// The layers that stand in for the PC's services, taken back to the state the program starts
// in, all at once.
#pragma once

namespace platform {

// No console, printer device or graphics screen installed and the graphics service closed
// with nothing registered; the real clock; the generator at its first state; tables found as
// the program finds them, with no theme; no stop asked for; files written in the working
// folder, no backup kept. Tests and benchmarks start here and install what they need.
void reset();

} // namespace platform
