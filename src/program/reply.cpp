// SPDX-License-Identifier: MIT
#include "program/reply.hpp"

#include "platform/console.hpp"

namespace program {

namespace {

// Where a reply's digits begin: after leading blanks and tabs and an optional sign.
std::size_t digits_from(std::string_view reply, bool& negative) {
    std::size_t at = 0;
    while (at < reply.size() && (reply[at] == ' ' || reply[at] == '\t'))
        ++at;
    negative = false;
    if (at < reply.size() && (reply[at] == '+' || reply[at] == '-')) {
        negative = reply[at] == '-';
        ++at;
    }
    // A blank after the sign is not skipped, so "- 5" has no digits here and counts as 0.
    return at;
}

bool is_digit(std::string_view reply, std::size_t at) {
    // The bounds test comes first, so the loops that call this stop at the end of the reply
    // instead of reading past it.
    return at < reply.size() && reply[at] >= '0' && reply[at] <= '9';
}

} // namespace

dos_int reply_value(std::string_view reply) {
    bool negative = false;
    // Unsigned arithmetic wraps, so any number of digits leaves exactly the low 16 bits.
    std::uint16_t value = 0;
    for (std::size_t at = digits_from(reply, negative); is_digit(reply, at); ++at)
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(reply[at] - '0'));
    // The negation wraps at 65536 too: "-5" becomes 65531, which is -5 once read as signed.
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<dos_int>(value);
}

std::optional<dos_int> reply_level(std::string_view reply) {
    constexpr long MOST = 32767;
    auto blank = [&](std::size_t at) { return reply[at] == ' ' || reply[at] == '\t'; };
    std::size_t at = 0;
    while (at < reply.size() && blank(at))
        ++at;
    const std::size_t first_digit = at;
    long value = 0;
    // Past MOST the value stops growing, at 327679 at the highest, so a long row of digits cannot
    // overflow it; at still moves on, so that the check for trailing characters sees what follows
    // the digits.
    for (; is_digit(reply, at); ++at)
        if (value <= MOST) value = value * 10 + (reply[at] - '0');
    const bool digits = at > first_digit;
    while (at < reply.size() && blank(at))
        ++at;
    // Once trailing blanks are skipped, anything left refuses the reply: "12 3" stops at the 3,
    // and "+5" fails earlier, having no digit where one must start.
    if (!digits || at < reply.size() || value < 1 || value > MOST) return std::nullopt;
    return static_cast<dos_int>(value);
}

dos_int read_reply(std::size_t max_chars) {
    return reply_value(platform::read_line(max_chars));
}

} // namespace program
