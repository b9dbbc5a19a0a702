#include "battle/heading.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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

void expectSameBits(const Quat& got, const Quat& want, const std::string& what) {
    EXPECT_EQ(bits(got.x), bits(want.x)) << what;
    EXPECT_EQ(bits(got.y), bits(want.y)) << what;
    EXPECT_EQ(bits(got.z), bits(want.z)) << what;
    EXPECT_EQ(bits(got.w), bits(want.w)) << what;
}

// Turns and Euler builds are what barrels and ships set every frame; a
// component one ulp off, or a zero of the other sign, is a different match.
TEST(Heading, TurnsAndEulerBuildsAreTheGeneralOnesBitForBit) {
    const float angles[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.5f, 6, -6, 89.99f, 90, 180, -180, 270,
                            359.99997f, 725.3f, -1000.125f, 1e7f, std::numeric_limits<float>::infinity()};
    const platform::Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (float a : angles)
        for (const platform::Vec3& axis : axes)
            expectSameBits(turnAbout(axis, a), Quat::axisAngle(axis, a),
                           "turn of " + std::to_string(a) + " about " + std::to_string(axis.x) +
                               std::to_string(axis.y) + std::to_string(axis.z));
    // A bobbing barrel's angles: small pitch and roll, any yaw.
    for (int i = 0; i < 500; ++i) {
        const float t = static_cast<float>(i) * 0.173f;
        const float pitch = 6 * std::sin(t), yaw = 25 * t - 300, roll = 6 * std::cos(t * 1.3f);
        expectSameBits(eulerRotation(pitch, yaw, roll), Quat::euler(pitch, yaw, roll), std::to_string(t));
    }
    expectSameBits(eulerRotation(-0.0f, -0.0f, -0.0f), Quat::euler(-0.0f, -0.0f, -0.0f), "negative zeros");
}

// The memo answers for the quaternion it is given, never for an older one,
// even when the two differ only in the sign of a zero.
TEST(Heading, YawMemoFollowsEveryChangeOfRotation) {
    const Quat sequence[] = {Quat{},
                             Quat{},
                             Quat{-0.0f, 0, 0, 1},
                             yawRotation(30),
                             yawRotation(30),
                             yawRotation(30.000002f),
                             Quat::euler(10, 200, 5),
                             yawRotation(30),
                             Quat{0, 0, 0, 1},
                             Quat{0, 0, 0, 1}};
    YawMemo memo;
    for (const Quat& q : sequence) ASSERT_EQ(bits(memo.of(q)), bits(yawOf(q))) << q.x << ' ' << q.y << ' ' << q.w;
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
