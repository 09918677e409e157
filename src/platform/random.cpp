// SPDX-License-Identifier: MIT
#include "platform/random.hpp"

#include "platform/clock.hpp"

namespace platform {
namespace {

// The portable generator of the C standard's example for rand.
std::uint32_t next_state = 1;

} // namespace

void seed_random(std::uint32_t seed) {
    next_state = seed & 0xFFFFu;
}

void seed_from_clock() {
    seed_random(static_cast<std::uint32_t>(clock_seconds()));
}

int next_random() {
    next_state = next_state * 1103515245u + 12345u;
    return static_cast<int>((next_state / 65536u) % 32768u);
}

long long roll(long long n) {
    return static_cast<long long>(next_random()) * n / RAND_LIMIT + 1;
}

} // namespace platform
