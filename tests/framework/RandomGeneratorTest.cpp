/*
 * Checks that a given seed always yields the same sequence, that the shared generator starts from
 * the start seed and follows any reseed exactly as a new generator built with that seed would, and
 * that long runs of values reach both 0 and kMax and average near the middle of that range.
 */
#include "framework/RandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int> draws(RandomGenerator& g, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(g.next());
    return out;
}

TEST(RandomGeneratorTest, SameSeedSameSequenceAndTheSharedOneStartsFromTheStartSeed) {
    RandomGenerator fresh;
    const std::vector<int> first = draws(fresh, 5);
    // The first values of the step from seed 1: a change here changes every show.
    EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    // The shared generator has not been used by this program yet.
    EXPECT_EQ(draws(sharedRandom(), 5), first);
    // Reseeding with kStartSeed gives back the five values a default-built generator gave, so the
    // default seed and kStartSeed start the same sequence.
    sharedRandom().seed(RandomGenerator::kStartSeed);
    EXPECT_EQ(draws(sharedRandom(), 5), first);
    sharedRandom().seed(7);
    RandomGenerator seven(7);
    EXPECT_EQ(draws(sharedRandom(), 20), draws(seven, 20));
}

TEST(RandomGeneratorTest, ValuesCoverTheWholeRangeAndNoMore) {
    RandomGenerator g(12345);
    // low starts at the top and high at the bottom, so the first draw sets both.
    int low = RandomGenerator::kMax, high = 0;
    // The sum is long because 200000 draws averaging about 16383 add up to over three billion,
    // past the range of a 32-bit int.
    long sum = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const int v = g.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RandomGenerator::kMax);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, RandomGenerator::kMax);
    // A mean within 100 of 16383.5 catches values that lean to one end of the range.
    EXPECT_NEAR(static_cast<double>(sum) / n, 16383.5, 100.0);
}

}  // namespace
