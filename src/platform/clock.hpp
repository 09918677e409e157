// SPDX-License-Identifier: MIT
// The calendar clock that seeds the random generator.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The current calendar time in seconds.
std::int64_t clock_seconds();
// Replaces the clock (tests fix the seed with it); an empty function restores the real one.
void set_clock(std::function<std::int64_t()> clock);

} // namespace platform
