// SPDX-License-Identifier: MIT
#include "platform/platform.hpp"
#include "platform/random.hpp"

#include "platform/clock.hpp"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(random, FollowsThePortableGeneratorFromItsWhole32BitState) {
    // The generator's first values for seed 1, worked out by hand from
    // next = next * 1103515245 + 12345, value = (next / 65536) % 32768.
    platform::seed_random(1);
    EXPECT_EQ(platform::next_random(), 16838);
    EXPECT_EQ(platform::next_random(), 5758);
    EXPECT_EQ(platform::next_random(), 10113);
    // The high bits of the seed count too: (0x10001 * 1103515245 + 12345) / 65536 % 32768.
    platform::seed_random(0x10001);
    EXPECT_EQ(platform::next_random(), 4147);
}

// Every seeding of a run starts from a state of its own, the same again for the same run
// seed, and another run seed moves every one of them.
TEST(random, LevelSeedsOfARunNeverRepeatAndFollowTheRunSeed) {
    for (std::uint32_t run : {0u, 1u, 7u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(run);
        std::set<std::uint32_t> seen;
        for (int level = 1; level <= 5000; ++level)
            for (platform::Seeding which : {platform::Seeding::map, platform::Seeding::module}) {
                std::uint32_t seed = platform::level_seed(run, level, which);
                EXPECT_TRUE(seen.insert(seed).second) << level;
                EXPECT_EQ(platform::level_seed(run, level, which), seed);
                EXPECT_NE(platform::level_seed(run + 1, level, which), seed);
            }
    }
}

// A run's seed without --seed comes from the clock to the nanosecond: two runs within the
// same second get different seeds.
TEST(random, ClockSeedChangesWithinTheSecond) {
    std::set<std::uint32_t> seen;
    for (std::int64_t ns : {0, 1, 2, 1000, 999999999}) {
        platform::set_clock([ns] { return platform::ClockReading{1767225600, ns}; });
        EXPECT_TRUE(seen.insert(platform::clock_seed()).second) << ns;
    }
    platform::set_clock([] { return platform::ClockReading{1767225601, 0}; });
    EXPECT_TRUE(seen.insert(platform::clock_seed()).second);
    platform::reset();
}

// A roll of 1..n is the next value r taken to r * n / 32768 + 1: checked against the values
// the generator itself gives from the same seed.
TEST(random, RollsFollowTheTruncatedProduct) {
    for (long long n : {1LL, 2LL, 6LL, 28LL, 38LL, 1000LL, 65535LL, 1LL << 40}) {
        SCOPED_TRACE(n);
        platform::seed_random(7);
        std::vector<long long> values;
        for (int k = 0; k < 200; ++k)
            values.push_back(platform::next_random());
        platform::seed_random(7);
        for (long long r : values) {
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
