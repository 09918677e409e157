// SPDX-License-Identifier: MIT
#include "sheet/read/text.hpp"

#include <glib.h>

#include <charconv>
#include <memory>

namespace sheet {

// Trims lines, turns their raw bytes into printable UTF-8 and parses whole numbers. The trims cut
// spaces but not tabs and return views into the caller's text, which must outlive them; clean_text
// returns a string of its own.
std::string_view trim_right(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : trim_right(text.substr(start));
}

std::string clean_text(std::string_view text) {
    std::string utf8;
    // UTF-8 is tried first because code page 437 gives nearly every byte a meaning and would split
    // one UTF-8 letter into several wrong ones.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        utf8 = text;
    } else {
        // Old module files come from DOS, whose letters beyond ASCII are code page 437.
        gsize written = 0;
        std::unique_ptr<gchar, decltype(&g_free)> converted(
            g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8", "IBM437", nullptr,
                      &written, nullptr),
            g_free);
        if (converted) {
            utf8.assign(converted.get(), written);
        } else {
            std::unique_ptr<gchar, decltype(&g_free)> valid(
                g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), g_free);
            utf8 = valid.get();
        }
    }
    std::string out;
    out.reserve(utf8.size());
    for (char ch : utf8) {
        auto byte = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up must pass, or multibyte letters would break; as a signed char they
        // would be negative and fail the test.
        if (byte == '\t')
            out += ' ';
        else if (byte >= 0x20 && byte != 0x7f)
            out += ch;
    }
    return out;
}

bool parse_number(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be the number: "12a" and "7 " fail, though value may already be changed
    // by then. "-3" is accepted, so callers check the sign.
    return error == std::errc() && end == last;
}

} // namespace sheet
