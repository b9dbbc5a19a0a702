/*
 * Compares clampUnit() with a clamp to -1 to 1 built from fmin and fmax, first on chosen edge
 * values and then on 20000 seeded random ones. The comparison is by bit pattern, because == holds
 * 0.0 and -0.0 equal and finds NaN unequal even to itself.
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

std::uint32_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }
// fmin and fmax return the other argument when one is NaN, so NaN becomes 1 here, not NaN.
float libraryClamp(float v) { return std::fmax(-1.0f, std::fmin(1.0f, v)); }

// Headings are read through this clamp, so it must give the library's
// answer to the bit, signed zeros and NaN included.
TEST(ClampUnit, GivesTheLibrarysBitsForEveryKindOfInput) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float edges[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.99999994f,
                           -0.99999994f,
                           1.0000001f,
                           -1.0000001f,
                           0.5f,
                           -0.5f,
                           2.0f,
                           -2.0f,
                           inf,
                           -inf,
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min()};
    for (float v : edges) EXPECT_EQ(bitsOf(clampUnit(v)), bitsOf(libraryClamp(v))) << v;
    Random random(11);
    for (int i = 0; i < 20000; ++i) {
        // The range reaches past both limits, so about a third of the values need clamping.
        const float v = random.range(-1.5f, 1.5f);
        ASSERT_EQ(bitsOf(clampUnit(v)), bitsOf(libraryClamp(v))) << v;
    }
}

}  // namespace
}  // namespace platform
