// SPDX-License-Identifier: MIT
#include "platform/clock.hpp"

#include <ctime>

namespace platform {
namespace {

// Empty until set_clock fills it; clock_now tests it on each call, so a replacement takes effect,
// or is dropped, at the next reading.
std::function<ClockReading()> replacement;

} // namespace

ClockReading clock_now() {
    if (replacement) return replacement();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec)};
}

void set_clock(std::function<ClockReading()> clock) {
    replacement = std::move(clock);
}

} // namespace platform
