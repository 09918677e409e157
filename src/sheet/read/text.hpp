// SPDX-License-Identifier: MIT
// Text from module files on its way to the page: trimmed, and made valid UTF-8 (a file written
// under DOS may hold code page 437 letters), with no control characters left.
#pragma once

#include <string>
#include <string_view>

namespace sheet {

std::string_view trim(std::string_view text);
std::string_view trim_right(std::string_view text);
// Valid UTF-8 without control characters; tabs become blanks, runs of blanks stay.
std::string clean_text(std::string_view text);
// Parses an optionally signed decimal number filling the whole text; false otherwise.
bool parse_number(std::string_view text, int& value);

} // namespace sheet
