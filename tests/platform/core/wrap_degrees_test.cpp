/*
 * Holds the quick angle wrap to the general one by giving both the same inputs and comparing the
 * results as raw bits. The inputs are hand-picked values around whole turns, then twenty thousand
 * seeded random ones. A second test pins the results to worked angles and lets NaN come out as
 * NaN.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/random.h"

namespace platform {
namespace {

// The quick paths near the range must give what the general remainder
// gives, to the bit: matches are replayed from their seed.
TEST(WrapDegrees, QuickPathsAgreeWithTheRemainderToTheBit) {
    const float edges[] = {0.0f,
                           -0.0f,
                           359.99997f,
                           360.0f,
                           -360.0f,
                           -359.99997f,
                           -1e-8f,
                           1e-8f,
                           -180.0f,
                           719.99994f,
                           -719.99994f,
                           360.00003f,
                           -360.00003f,
                           720.0f,
                           -720.0f,
                           1e7f,
                           -1e7f,
                           45.5f,
                           -45.5f,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min()};
    // Compared as bits because 0.0f == -0.0f is true, so a zero with the wrong sign would pass a
    // plain comparison.
    for (float x : edges)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(wrapDegrees(x)), std::bit_cast<std::uint32_t>(wrapDegreesFar(x))) << x;
    Random random(5);
    for (int i = 0; i < 20000; ++i) {
        const float x = random.range(-800, 800);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(wrapDegrees(x)), std::bit_cast<std::uint32_t>(wrapDegreesFar(x))) << x;
    }
}

TEST(WrapDegrees, LandsInOneTurn) {
    // -370 needs two turns: -10, then 350. -1e-8f expects 0 because adding 360 rounds to 360
    // itself in float, which is already the next turn.
    const struct {
        float in, out;
    } cases[] = {{370, 10}, {-10, 350}, {-370, 350}, {360, 0}, {-360, 0}, {-1e-8f, 0}, {725, 5}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(wrapDegrees(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(wrapDegrees(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace platform
