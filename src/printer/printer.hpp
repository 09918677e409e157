// SPDX-License-Identifier: MIT
// The printer routines: text and line ends to the printer device, byte for byte.
#pragma once

#include <string>

namespace printer {

// While non-zero, Print and Print_Char send nothing. Nothing in the program sets it.
extern char AbortPrint;

// Sends the bytes of Str before its terminating zero, then LineFeeds times CR LF.
void Print(const char* Str, int LineFeeds);
void Print(const std::string& Str, int LineFeeds);
// Sends one byte.
void Print_Char(char PrntCh);

// Restores start-up values (tests).
void reset();

} // namespace printer
