// SPDX-License-Identifier: MIT
// The words of a room's entry as the key sets them, for every form of the key (the PDF's and the
// web page's): a heap's lines joined, the contents counted.
#pragma once

#include <string>
#include <vector>

namespace sheet {

// The lines that are not empty, with between between them.
std::string joined(const std::vector<std::string>& lines, const char* between);

// "a heap of rags, a heap of rags" as "a heap of rags (x2)", in the order first met.
std::string counted(const std::vector<std::string>& items);

} // namespace sheet
