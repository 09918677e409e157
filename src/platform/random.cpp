// SPDX-License-Identifier: MIT
#include "platform/random.hpp"

#include "platform/clock.hpp"

namespace platform {

std::uint32_t next_state = 1;

namespace {

// A bijection of 32-bit numbers that spreads every input bit over the whole output (the
// finalizer of MurmurHash3): distinct inputs give distinct outputs.
std::uint32_t mix32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    return x;
}

} // namespace

void seed_random(std::uint32_t seed) {
    next_state = seed;
}

// Within a run the seedings count 2, 3, 4, ... from a base of the run's own, and mix32 keeps
// distinct counts distinct.
std::uint32_t level_seed(std::uint32_t run_seed, int level, Seeding which) {
    std::uint32_t count =
        2u * static_cast<std::uint32_t>(level) + static_cast<std::uint32_t>(which);
    return mix32(mix32(run_seed) + count);
}

std::uint32_t clock_seed() {
    ClockReading now = clock_now();
    auto seconds = static_cast<std::uint64_t>(now.seconds);
    auto nanoseconds = static_cast<std::uint32_t>(now.nanoseconds);
    return mix32(static_cast<std::uint32_t>(seconds) ^
                 mix32(static_cast<std::uint32_t>(seconds >> 32)) ^
                 mix32(nanoseconds + 0x9e3779b9u));
}

} // namespace platform
