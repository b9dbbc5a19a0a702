// The memos of headings and rotations trust sameBits to tell any change in
// any bit of any component, and to take a value as equal to itself even
// where == does not (a NaN).
#include "battle/same_bits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::Quat;
using platform::Vec2;

float withBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// How one component is changed: each change keeps the value equal under ==
// or moves it by the least step a float can take.
struct Change {
    const char* what;
    float from, to;
};
const Change kChanges[] = {
    {"zero's sign", 0.0f, -0.0f},
    {"last place", 0.8f, std::nextafter(0.8f, 1.0f)},
    {"sign", 0.5f, -0.5f},
    {"NaN's payload", withBits(0x7fc00000u), withBits(0x7fc00001u)},
    {"smallest step off zero", 0.0f, std::numeric_limits<float>::denorm_min()},
};

TEST(SameBits, RotationsDifferingInAnyOneComponentDiffer) {
    for (const Change& change : kChanges) {
        for (int component = 0; component < 4; ++component) {
            float a[4] = {0.25f, -0.5f, 0.0f, 0.8f}, b[4];
            a[component] = change.from;
            std::copy(a, a + 4, b);
            b[component] = change.to;
            const Quat qa{a[0], a[1], a[2], a[3]}, qb{b[0], b[1], b[2], b[3]};
            const std::string what = std::string(change.what) + " of component " + std::to_string(component);
            EXPECT_FALSE(sameBits(qa, qb)) << what;
            EXPECT_FALSE(sameBits(qb, qa)) << what;
            EXPECT_TRUE(sameBits(qa, qa)) << what << ": itself";
            EXPECT_TRUE(sameBits(qb, Quat{b[0], b[1], b[2], b[3]})) << what << ": a copy";
        }
    }
}

TEST(SameBits, VectorsOnTheWaterDifferingInEitherComponentDiffer) {
    for (const Change& change : kChanges) {
        for (int component = 0; component < 2; ++component) {
            Vec2 a{0.25f, -0.5f};
            (component == 0 ? a.x : a.y) = change.from;
            Vec2 b = a;
            (component == 0 ? b.x : b.y) = change.to;
            const std::string what = std::string(change.what) + " of component " + std::to_string(component);
            EXPECT_FALSE(sameBits(a, b)) << what;
            EXPECT_FALSE(sameBits(b, a)) << what;
            EXPECT_TRUE(sameBits(a, a)) << what << ": itself";
            EXPECT_TRUE(sameBits(b, Vec2{b.x, b.y})) << what << ": a copy";
        }
    }
}

// The changes above are real changes of bits: a table that changed nothing
// would let every check of equality pass.
TEST(SameBits, EachChangeInTheTableChangesBits) {
    for (const Change& change : kChanges) EXPECT_NE(bitsOf(change.from), bitsOf(change.to)) << change.what;
}

}  // namespace
}  // namespace game
