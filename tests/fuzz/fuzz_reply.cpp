// SPDX-License-Identifier: MIT
// The reply conversion on arbitrary bytes: it must never crash, and it must agree with a plain
// long-hand reading of the same digits taken modulo 65536.
#include "program/reply.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view reply(reinterpret_cast<const char*>(data), size);
    int value = program::reply_value(reply);

    std::size_t at = reply.find_first_not_of(" \t");
    long long expected = 0;
    if (at != std::string_view::npos) {
        bool negative = false;
        if (reply[at] == '+' || reply[at] == '-') negative = reply[at++] == '-';
        for (; at < reply.size() && reply[at] >= '0' && reply[at] <= '9'; ++at)
            expected = (expected * 10 + (reply[at] - '0')) % 65536;
        if (negative) expected = (65536 - expected) % 65536;
    }
    if (expected >= 32768) expected -= 65536;
    if (value != expected) std::abort();
    return 0;
}
