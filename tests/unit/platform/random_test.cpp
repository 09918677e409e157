// SPDX-License-Identifier: MIT
#include "platform/random.hpp"

#include <gtest/gtest.h>

namespace {

TEST(random, FollowsThePortableGeneratorForTheLow16BitsOfTheSeed) {
    // The generator's first values for seed 1, worked out by hand from
    // next = next * 1103515245 + 12345, value = (next / 65536) % 32768.
    platform::seed_random(1);
    EXPECT_EQ(platform::next_random(), 16838);
    EXPECT_EQ(platform::next_random(), 5758);
    EXPECT_EQ(platform::next_random(), 10113);
    // Only the low 16 bits of the seed count.
    platform::seed_random(0x10001);
    EXPECT_EQ(platform::next_random(), 16838);
}

TEST(random, RollsFollowTheTruncatedProduct) {
    for (long long n : {1LL, 2LL, 6LL, 28LL, 38LL, 1000LL, 65535LL, 1LL << 40}) {
        SCOPED_TRACE(n);
        platform::seed_random(7);
        std::uint32_t state = 7;
        for (int k = 0; k < 200; ++k) {
            state = state * 1103515245u + 12345u;
            long long r = (state / 65536u) % 32768u;
            long long value = platform::roll(n);
            EXPECT_EQ(value, r * n / 32768 + 1);
            EXPECT_GE(value, 1);
            EXPECT_LE(value, n);
        }
    }
}

TEST(random, RollsOfZeroAndMinusOneGiveOne) {
    platform::seed_random(3);
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(platform::roll(0), 1);
        EXPECT_EQ(platform::roll(-1), 1);
    }
}

TEST(random, ARollOfOneToSixCoversEveryFaceEvenly) {
    platform::seed_random(42);
    int counts[7] = {};
    for (int k = 0; k < 60000; ++k)
        ++counts[platform::roll(6)];
    for (int face = 1; face <= 6; ++face)
        EXPECT_NEAR(counts[face], 10000, 500) << face;
}

} // namespace
