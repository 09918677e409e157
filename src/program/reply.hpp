// SPDX-License-Identifier: MIT
// Replies typed at the prompts: whole lines converted as decimal numbers.
#pragma once

#include "program/state.hpp"

#include <optional>
#include <string_view>

namespace program {

// Leading blanks skipped, an optional sign, digits up to the first other character; no digits
// give 0. The value keeps the low 16 bits, as a signed number.
dos_int reply_value(std::string_view reply);

// The level a character-level reply gives: its number when it is digits alone (blanks and tabs
// around them allowed) from 1 to 32767; nothing otherwise (a sign, any other character, no
// digits, 0, a number too large).
std::optional<dos_int> reply_level(std::string_view reply);

// Reads one reply line at the cursor (at most max_chars kept) and converts it.
dos_int read_reply(std::size_t max_chars);

} // namespace program
