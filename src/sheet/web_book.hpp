// SPDX-License-Identifier: MIT
// The book as one web page: every file given read into its level, and all of them written into
// options.book, whole or not at all.
#pragma once

#include "sheet/options.hpp"

#include <string>

namespace sheet {

// Writes the book; returns what to say of it. A file that is not a level, or a book that
// cannot be written, is an exception, and no book is left.
std::string make_web_book(const Options& options);

} // namespace sheet
