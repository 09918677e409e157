// SPDX-License-Identifier: MIT
// The pseudo-random generator every random choice of the program goes through: values 0 to
// 32767, the same sequence on every machine for the same seed.
#pragma once

#include <cstdint>

namespace platform {

constexpr int RAND_LIMIT = 32768;

// Which of a level's two seedings: before its map is built, or before its module is written.
enum class Seeding : std::uint32_t { map = 0, module = 1 };

// The generator's whole state: the portable generator of the C standard's example for rand.
// A map rolls hundreds of thousands of times, so the rolls are made in line.
extern std::uint32_t next_state;

// Sets the generator's whole 32-bit state.
void seed_random(std::uint32_t seed);
// The next value, 0 to 32767.
inline int next_random() {
    next_state = next_state * 1103515245u + 12345u;
    return static_cast<int>((next_state / 65536u) % 32768u);
}
// A roll of 1..n: r * n / 32768 + 1 for the next value r, truncated toward zero (n of 0 or -1
// gives 1). Wide arithmetic keeps every n exact.
inline long long roll(long long n) {
    return static_cast<long long>(next_random()) * n / RAND_LIMIT + 1;
}

// The state one seeding of a level starts from: the run's seed, the level number and the
// seeding mixed, so that no two seedings of a run start alike and a run's seed rebuilds it.
std::uint32_t level_seed(std::uint32_t run_seed, int level, Seeding which);
// A run's seed when none is given: the clock to the nanosecond, mixed into 32 bits.
std::uint32_t clock_seed();

} // namespace platform
