/*
 * Tests plat::SeedRandom and RandomUpTo: draws stay in 0 to n inclusive, a bound of zero or less
 * gives 0, every value is about equally likely, one seed repeats its draws, and StartPlatform
 * reseeds, so two starts after the same seed draw different sequences.
 */
#include "platform/Platform.h"
#include "platform/Testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

TEST(RandomUpTo, StaysWithinZeroToNInclusive) {
    plat::SeedRandom(1);
    // INT_MAX checks the top of the range, where n + 1 no longer fits in an int.
    for (const int n : {1, 2, 3, 6, 640, 960, INT_MAX}) {
        for (int i = 0; i < 2000; ++i) {
            const int value = RandomUpTo(n);
            ASSERT_GE(value, 0) << n;
            ASSERT_LE(value, n) << n;
        }
    }
}

TEST(RandomUpTo, ABoundOfZeroOrLessGivesZero) {
    for (const int n : {0, -1, INT_MIN}) {
        EXPECT_EQ(RandomUpTo(n), 0) << n;
    }
}

// Chi-squared over every value: a modulo of a narrow generator, or a range
// that leaves out n, fails this.
TEST(RandomUpTo, EveryValueIsEquallyLikely) {
    plat::SeedRandom(20240601);
    for (const int n : {2, 3, 6}) {
        const int draws = 70000;
        std::vector<int> counts(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 0; i < draws; ++i) {
            ++counts[static_cast<std::size_t>(RandomUpTo(n))];
        }
        // For n = 6 there are 7 values, so each is expected 70000 / 7 = 10000 times.
        const double expected = static_cast<double>(draws) / (n + 1);
        double chiSquared = 0.0;
        for (const int count : counts) {
            chiSquared += (count - expected) * (count - expected) / expected;
        }
        // 99.9th percentile of chi-squared with up to 6 degrees of freedom.
        EXPECT_LT(chiSquared, 22.5) << "n = " << n;
    }
}

TEST(RandomUpTo, TheSameSeedGivesTheSameDraws) {
    std::vector<int> first;
    std::vector<int> second;
    plat::SeedRandom(7);
    for (int i = 0; i < 50; ++i) {
        first.push_back(RandomUpTo(960));
    }
    plat::SeedRandom(7);
    for (int i = 0; i < 50; ++i) {
        second.push_back(RandomUpTo(960));
    }
    EXPECT_EQ(first, second);
}

TEST(RandomUpTo, EachStartDrawsAFreshSequence) {
    std::vector<std::vector<int>> runs;
    for (int run = 0; run < 2; ++run) {
        // The seed is the same before each start; if the start kept it, both runs would draw equal
        // sequences.
        plat::SeedRandom(7);
        ASSERT_EQ(StartPlatform(), 0);
        std::vector<int> draws;
        for (int i = 0; i < 20; ++i) {
            draws.push_back(RandomUpTo(1000000));
        }
        EndPlatform();
        runs.push_back(draws);
    }
    EXPECT_NE(runs[0], runs[1]);
}
