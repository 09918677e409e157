// SPDX-License-Identifier: MIT
// The pseudo-random generator every random choice of the program goes through: values 0 to
// 32767, the same sequence on every machine for the same seed.
#pragma once

#include <cstdint>

namespace platform {

constexpr int RAND_LIMIT = 32768;

// Seeds the generator; only the low 16 bits of the seed are taken.
void seed_random(std::uint32_t seed);
// Seeds the generator from the clock's calendar time in seconds.
void seed_from_clock();
// The next value, 0 to 32767.
int next_random();
// A roll of 1..n: r * n / 32768 + 1 for the next value r, truncated toward zero (n of 0 or -1
// gives 1). Wide arithmetic keeps every n exact.
long long roll(long long n);

} // namespace platform
