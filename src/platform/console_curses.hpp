// SPDX-License-Identifier: MIT
// The console on the user's terminal, through ncurses (wide-character build).
#pragma once

#include "platform/console.hpp"

#include <memory>

namespace platform {

// Opens the terminal. Ends the program with a message when there is no terminal or it is
// smaller than 80x25 (nothing has been drawn then).
std::unique_ptr<Console> open_terminal();

} // namespace platform
