// SPDX-License-Identifier: MIT
#include "platform/clock.hpp"

#include <ctime>

namespace platform {
namespace {

std::function<std::int64_t()> replacement;

} // namespace

std::int64_t clock_seconds() {
    if (replacement) return replacement();
    return static_cast<std::int64_t>(std::time(nullptr));
}

void set_clock(std::function<std::int64_t()> clock) {
    replacement = std::move(clock);
}

} // namespace platform
