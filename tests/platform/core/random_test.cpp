// The seeded generator: ranges with their ends, empty ranges, repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/core/random.h"
#include "support/case_names.h"

namespace {

using platform::Random;

// The two ends may come in either order: {5, 2} stands for the same span as {2, 5}.
struct FloatRange {
    float a, b;
};

class FloatRanges : public ::testing::TestWithParam<FloatRange> {};

TEST_P(FloatRanges, StayBetweenTheEndsWhicheverComesFirst) {
    Random rng(7);
    const auto [a, b] = GetParam();
    const float lo = std::min(a, b), hi = std::max(a, b);
    // Each starts at the opposite end, so the first draw already moves them inward and later draws
    // can only widen the pair.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 200000; ++i) {
        const float v = rng.range(a, b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        seenLo = std::min(seenLo, v);
        seenHi = std::max(seenHi, v);
    }
    // Spread over the whole range, not a corner of it.
    EXPECT_LT(seenLo, lo + (hi - lo) * 0.001f + 1e-6f);
    // For 0 to 1 the highest draw must pass about 0.999; some 200 of 200000 even draws fall in
    // that last thousandth. The extra 1e-6 is for the range -3 to -3, where the width is zero and
    // a strict comparison would otherwise fail.
    EXPECT_GT(seenHi, hi - (hi - lo) * 0.001f - 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FloatRanges,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{5, 2}, FloatRange{-4.51f, 4.51f},
                                           FloatRange{0.351f, 0.599f}, FloatRange{-3, -3}, FloatRange{-1e6f, 1e6f}),
                         [](const auto& info) { return test_names::words("from", info.param.a, "to", info.param.b); });

// Each end comes out with a chance of about 1 in 2^24 per draw; with a fixed
// seed the search below ends at the same draw every time.
TEST(RandomFloat, BothEndsOfTheRangeComeOut) {
    for (const auto& [a, b] : {std::pair{2.5f, 7.25f}, std::pair{7.25f, 2.5f}}) {
        Random rng(2024);
        bool low = false, high = false;
        // Stops as soon as both ends have been seen. The cap is about 24 times 2^24 draws, so a
        // missing end fails the test instead of looping forever.
        for (long i = 0; i < 400'000'000L && !(low && high); ++i) {
            const float v = rng.range(a, b);
            // Compared exactly, because a value merely close to the end would not show that the
            // end itself can be drawn.
            low = low || v == std::min(a, b);
            high = high || v == std::max(a, b);
        }
        EXPECT_TRUE(low) << a << ", " << b;
        EXPECT_TRUE(high) << a << ", " << b;
    }
}

struct IntRange {
    int a, b;
    // Must be ascending and without repeats, since it is compared with the contents of a std::set.
    std::vector<int> expected;  // every value that may come out
};

class IntRanges : public ::testing::TestWithParam<IntRange> {};

TEST_P(IntRanges, RunFromTheFirstToOneBeforeTheLast) {
    Random rng(3);
    const IntRange& c = GetParam();
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(rng.rangeInt(c.a, c.b));
    // Equality catches a missing value as well as a stray one. The pairs {4, 4} and {9, 2} hold no
    // value below their last, and the first argument is expected back.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, IntRanges,
                         ::testing::Values(IntRange{0, 5, {0, 1, 2, 3, 4}}, IntRange{-3, 1, {-3, -2, -1, 0}},
                                           IntRange{7, 8, {7}}, IntRange{4, 4, {4}}, IntRange{9, 2, {9}}),
                         [](const auto& info) { return test_names::words("from", info.param.a, "to", info.param.b); });

TEST(RandomInt, TheWidestRangeStaysInside) {
    Random rng(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, 2^32 - 1, does not fit in an int, so a plain subtraction of the ends would
        // overflow.
        const int v = rng.rangeInt(INT_MIN, INT_MAX);
        EXPECT_NE(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomSeed, TheSameSeedGivesTheSameSequence) {
    Random a(99), b(99), other(100);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.range(-10, 10);
        EXPECT_EQ(x, b.range(-10, 10));
        EXPECT_EQ(a.rangeInt(0, 1000), b.rangeInt(0, 1000));
        differs = differs || x != other.range(-10, 10);
        // The result is unused: the draw keeps this generator in step with the others, so that
        // only the seed can make x differ.
        other.rangeInt(0, 1000);
    }
    EXPECT_TRUE(differs);
    const float first = Random(99).value();
    // By now a has made 2000 draws; reseeding must bring it back to the first value of a fresh
    // generator.
    a.reseed(99);
    EXPECT_EQ(a.value(), first) << "reseeding starts over";
    EXPECT_EQ(a.seed(), 99u);
}

TEST(RandomSeed, ZeroIsAUsableSeed) {
    Random rng(0);
    std::set<std::uint64_t> bits;
    // A generator stuck at a zero state would repeat one value and leave a single entry in the
    // set.
    for (int i = 0; i < 100; ++i) bits.insert(rng.nextBits());
    EXPECT_EQ(bits.size(), 100u);
}

}  // namespace
