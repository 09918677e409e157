// SPDX-License-Identifier: MIT
// The calendar clock a run's seed comes from when none is given.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Calendar time: seconds and the nanoseconds within the second.
struct ClockReading {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
};

ClockReading clock_now();
// Replaces the clock (tests fix the run's seed with it); an empty function restores the real one.
void set_clock(std::function<ClockReading()> clock);

} // namespace platform
