/*
 * Measures the float routines steadySinCos and steadyAtan2 against the standard library. Seeded
 * random inputs are run through both, and the largest error of the whole run is held to a limit,
 * while short tables cover signed zeros, infinities, NaN and sizes near the limits of float. Where
 * accuracy is judged closely, the float input is widened to double first, so both sides work on
 * the same value.
 */
#include "platform/core/steady_trig.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace platform {
namespace {

// Against the double-precision library, which is exact enough to judge.
TEST(SteadyTrig, SineAndCosineStayWithinAFewUnitsInTheLastPlace) {
    Random random(7);
    double worst = 0;
    for (int i = 0; i < 200000; ++i) {
        // Half the angles lie within about two turns of zero; the rest reach some 318 turns, where
        // bringing the angle back into one turn is harder to do exactly.
        const float a = i < 100000 ? random.range(-13, 13) : random.range(-2000, 2000);
        float s = 0, c = 0;
        steadySinCos(a, s, c);
        worst = std::max(
            {worst, std::fabs(s - std::sin(static_cast<double>(a))), std::fabs(c - std::cos(static_cast<double>(a)))});
    }
    // Floats just below 1 are about 6e-8 apart, so this allows roughly two and a half steps.
    EXPECT_LT(worst, 1.5e-7);
    // The floats nearest to a quarter, half and whole turn are not exact, so the expected values
    // are computed from them: the cosine of 1.5707964f is about -4e-8, not 0.
    const float exact[] = {0.0f, -0.0f, 1e-30f, 1.5707964f, 3.1415927f, -3.1415927f, 6.2831855f};
    for (float a : exact) {
        float s = 0, c = 0;
        steadySinCos(a, s, c);
        EXPECT_NEAR(s, std::sin(static_cast<double>(a)), 3e-7) << a;
        EXPECT_NEAR(c, std::cos(static_cast<double>(a)), 3e-7) << a;
    }
    float s = 0, c = 0;
    steadySinCos(std::numeric_limits<float>::quiet_NaN(), s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

TEST(SteadyTrig, ArcTangentStaysWithinAFewUnitsInTheLastPlaceEveryWayRound) {
    Random random(9);
    double worst = 0;
    for (int i = 0; i < 200000; ++i) {
        // One scale for both sides changes their size from 1e-6 to 1e6 but not the angle.
        const float scale = std::pow(10.0f, random.range(-6, 6));
        const float y = random.range(-1, 1) * scale, x = random.range(-1, 1) * scale;
        const double want = std::atan2(static_cast<double>(y), static_cast<double>(x));
        // The error is relative to the angle, but below 0.001 the divisor stays at 0.001, so an
        // angle near zero cannot blow up the ratio.
        worst = std::max(worst, std::fabs(steadyAtan2(y, x) - want) / std::max(std::fabs(want), 1e-3));
    }
    EXPECT_LT(worst, 4e-7);
}

TEST(SteadyTrig, ArcTangentKeepsTheLibrarysAnswersOnTheAxes) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float y, x;
    } cases[] = {{0, 0}, {-0.0f, 0}, {0, -0.0f}, {-0.0f, -0.0f}, {0, 5},   {0, -5},   {-0.0f, -5},
                 {5, 0}, {-5, 0},    {3, 3},     {-3, -3},       {inf, 1}, {1, -inf}, {inf, inf}};
    for (const auto& c : cases) {
        const float want = std::atan2(c.y, c.x);
        const float got = steadyAtan2(c.y, c.x);
        EXPECT_NEAR(got, want, 4e-7f) << c.y << ", " << c.x;
        // Checked apart because 0 and -0 compare as equal: {-0.0f, 0} must give -0.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(steadyAtan2(std::numeric_limits<float>::quiet_NaN(), 1)));
}

// Sums of two sides near the largest float must not overflow on the way.
TEST(SteadyTrig, ArcTangentOfHugeAndTinySidesKeepsItsAngle) {
    // Adding two of these gives infinity in float, though not in double.
    const float big = std::numeric_limits<float>::max();
    // The smallest positive float; scaling it down would round to zero and lose the angle.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float y, x;
    } cases[] = {{big, big},   {big * 0.5f, big},    {-big, big * 0.7f}, {big, -big * 0.9f},
                 {tiny, tiny}, {tiny * 3, tiny * 5}, {1e-38f, 2e-38f}};
    for (const auto& c : cases) {
        const double want = std::atan2(static_cast<double>(c.y), static_cast<double>(c.x));
        EXPECT_NEAR(steadyAtan2(c.y, c.x), want, 4e-7 * std::fabs(want)) << c.y << ", " << c.x;
    }
}

}  // namespace
}  // namespace platform
