// SPDX-License-Identifier: MIT
#include "printer/printer.hpp"

#include "platform/printer_device.hpp"

#include <cstring>

namespace printer {

// Sends text to the printer device one byte at a time; both Print forms end in Print_Char, which
// makes the one call to the device.
char AbortPrint = 0;

void Print(const char* Str, int LineFeeds) {
    if (AbortPrint != 0) return;
    std::size_t length = std::strlen(Str);
    for (std::size_t at = 0; at < length; ++at)
        Print_Char(Str[at]);
    for (int n = 0; n < LineFeeds; ++n) {
        Print_Char('\r');
        Print_Char('\n');
    }
}

void Print(const std::string& Str, int LineFeeds) {
    Print(Str.c_str(), LineFeeds);
}

void Print_Char(char PrntCh) {
    if (AbortPrint != 0) return;
    // The cast keeps bytes above 127 from becoming negative where char is signed.
    platform::printer_device().put(static_cast<unsigned char>(PrntCh));
}

void reset() {
    AbortPrint = 0;
}

} // namespace printer
