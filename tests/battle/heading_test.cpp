#include "battle/heading.h"

#include <bit>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::Quat;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// The shortcuts must give the very bits of the general conversions: a
// heading one ulp off steers a bot differently a few seconds later.
TEST(Heading, YawRotationIsTheEulerBuildBitForBit) {
    const float yaws[] = {0.0f, -0.0f, 1e-30f, 0.5f, 45, 89.99f, 90, 179.9999f, 180, 270, 359.99997f,
                          360, 725.3f, -0.25f, -90, -179.5f, -1000.125f, 1e7f};
    for (float yaw : yaws) {
        const Quat want = Quat::euler(0, yaw, 0);
        const Quat got = yawRotation(yaw);
        EXPECT_EQ(bits(got.x), bits(want.x)) << yaw;
        EXPECT_EQ(bits(got.y), bits(want.y)) << yaw;
        EXPECT_EQ(bits(got.z), bits(want.z)) << yaw;
        EXPECT_EQ(bits(got.w), bits(want.w)) << yaw;
    }
}

TEST(Heading, YawOfIsTheEulerReadingBitForBit) {
    struct Case {
        const char* what;
        Quat q;
    };
    const Case cases[] = {
        {"identity", Quat{}},
        {"negative zeros", Quat{-0.0f, -0.0f, -0.0f, 1}},
        {"half turn", Quat::euler(0, 180, 0)},
        {"just short of a full turn", Quat::euler(0, 359.999f, 0)},
        {"negative yaw", Quat::euler(0, -37.5f, 0)},
        {"pitched and rolled", Quat::euler(20, 75, -10)},
        {"upside down", Quat::euler(180, 30, 0)},
        {"pitched straight down", Quat::euler(90, 40, 0)},
        {"pitched straight up", Quat::euler(-90, 200, 15)},
        {"near the pole", Quat::euler(89.5f, 123, 0)},
        {"not unit length", Quat{0.1f, 0.7f, -0.2f, 0.3f}},
    };
    for (const Case& c : cases) EXPECT_EQ(bits(yawOf(c.q)), bits(c.q.eulerAngles().y)) << c.what;
    // Many headings a bot may turn through, read back after each turn.
    for (int i = -4000; i <= 4000; ++i) {
        const float yaw = static_cast<float>(i) * 0.0917f;
        const Quat q = yawRotation(yaw).normalized();
        ASSERT_EQ(bits(yawOf(q)), bits(q.eulerAngles().y)) << yaw;
    }
}

}  // namespace
}  // namespace game
