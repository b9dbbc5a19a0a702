#include "battle/heading.h"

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

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A ship's turn, built from the steady sine and cosine, is the Euler build's
// to within rounding, and reads back as the heading it was built from.
TEST(Heading, HeadingRotationIsTheYawTurn) {
    const float yaws[] = {0.0f, -0.0f,      1e-30f, 0.5f,   45,     89.99f, 90,      179.9999f, 180,
                          270,  359.99997f, 360,    725.3f, -0.25f, -90,    -179.5f, -1000.125f};
    for (float yaw : yaws) {
        const Quat want = Quat::euler(0, yaw, 0);
        const Quat got = headingRotation(yaw);
        EXPECT_EQ(got.x, 0) << yaw;
        EXPECT_EQ(got.z, 0) << yaw;
        EXPECT_GT(std::fabs(got.y * want.y + got.w * want.w), 1 - 1e-6f) << yaw;
        EXPECT_NEAR(got.y * got.y + got.w * got.w, 1, 3e-7f) << yaw << ": a unit turn";
        const float back = std::fabs(yawOf(got) - platform::wrapDegrees(yaw));
        EXPECT_LT(std::min(back, 360 - back), 2e-3f) << yaw;
    }
}

// The cannons' turn about the vertical is the general axis-angle turn's, to
// the bit, zeros' signs included, for headings of every size and sign.
TEST(Heading, TurnAboutTheVerticalIsTheAxisAngleTurnBitForBit) {
    const float special[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 180, -180, 360, 1e7f, -1e7f};
    auto same = [](float degrees) {
        const Quat want = Quat::axisAngle({0, 1, 0}, degrees), got = turnAboutVertical(degrees);
        return bits(got.x) == bits(want.x) && bits(got.y) == bits(want.y) && bits(got.z) == bits(want.z) &&
               bits(got.w) == bits(want.w);
    };
    for (float degrees : special) EXPECT_TRUE(same(degrees)) << degrees;
    for (int i = -3000; i <= 3000; ++i) ASSERT_TRUE(same(static_cast<float>(i) * 0.1371f)) << i;
}

// The memo answers for the quaternion it is given, never for an older one,
// even when the two differ only in the sign of a zero.
TEST(Heading, YawMemoFollowsEveryChangeOfRotation) {
    const Quat sequence[] = {Quat{},
                             Quat{},
                             Quat{-0.0f, 0, 0, 1},
                             Quat::euler(0, 30, 0),
                             Quat::euler(0, 30, 0),
                             Quat::euler(0, 30.000002f, 0),
                             Quat::euler(10, 200, 5),
                             Quat::euler(0, 30, 0),
                             Quat{0, 0, 0, 1},
                             Quat{0, 0, 0, 1}};
    YawMemo memo;
    for (const Quat& q : sequence) ASSERT_EQ(bits(memo.of(q)), bits(yawOf(q))) << q.x << ' ' << q.y << ' ' << q.w;
}

// Small turns added to the last one never stray from the heading's own
// rotation; big ones, the first, and one after a rotation set elsewhere
// (pitched even) are the heading's rotation exactly, level again.
TEST(Heading, TurnsAddedStepByStepStayOnTheHeading) {
    YawMemo memo;
    Quat q = Quat::euler(15, 10, 0);  // set elsewhere, pitched
    float heading = memo.of(q);
    // Each step aims at `step` degrees off the heading, with t = 1/2, so
    // the heading moves by half of it.
    auto turn = [&](float step) {
        const float target = platform::wrapDegrees(heading + step);
        q = memo.turnToward(q, target, 0.5f);
        heading = memo.of(q);
    };
    // How far q is from the heading's own rotation: the sine of half the angle between.
    auto off = [&] {
        const Quat exact = headingRotation(heading);
        return std::fabs(q.y * exact.w - q.w * exact.y);
    };
    turn(5);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.z, 0);
    EXPECT_LT(off(), 2e-7f) << "the first turn starts from the heading";
    float worst = 0;
    for (int i = 0; i < 20000; ++i) {
        // Steady swings either way, now and then a jump too big to add.
        const bool jump = i % 997 == 0;
        turn(jump ? 80.0f : 12.0f * std::sin(static_cast<float>(i) * 0.013f));
        worst = std::max(worst, off());
        ASSERT_NEAR(q.y * q.y + q.w * q.w, 1, 2e-6f) << "turn " << i << ": stays a unit turn";
        if (jump) {
            ASSERT_LT(off(), 2e-7f) << "turn " << i << ": a big turn starts afresh";
        }
    }
    EXPECT_LT(worst, 2e-6f) << "never further off than rounding: a few millionths of a degree";
    q = Quat::euler(0, 200, 0);  // set elsewhere again
    heading = memo.of(q);
    turn(2);
    EXPECT_LT(off(), 2e-7f) << "and so does one after a rotation set elsewhere";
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
        const Quat q = Quat::euler(0, yaw, 0).normalized();
        ASSERT_EQ(bits(yawOf(q)), bits(q.eulerAngles().y)) << yaw;
    }
}

// A ship sails ahead along its level heading exactly as the general rotation
// would move it, zeros' signs included, for every heading and distance, and
// its right is the general rotation's too; a rotation with pitch or roll is
// not level and takes the general way.
TEST(Heading, SailingAheadAndRightOnALevelTurnAreTheGeneralRotationBitForBit) {
    const float distances[] = {0.0f, 1e-30f, 0.0123f, 0.2f, 0.35f, 1, 37.5f, 1e6f};
    YawMemo memo;
    Quat q = headingRotation(0);
    for (int i = -1500; i <= 1500; ++i) {
        const float yaw = static_cast<float>(i) * 0.2417f;
        // Both kinds of level turn a ship gets: built afresh, and a small turn added on.
        q = memo.turnToward(q, platform::wrapDegrees(yaw), 0.3f);
        for (const Quat& turn : {headingRotation(yaw), q, Quat{0, -0.0f, 0, 1}, Quat{0, 0, 0, -1}}) {
            ASSERT_TRUE(levelTurn(turn)) << yaw;
            for (float d : distances) {
                const platform::Vec3 want = turn.rotate({0, 0, d});
                const platform::Vec3 got = aheadOnLevel(turn, d);
                ASSERT_EQ(bits(got.x), bits(want.x)) << yaw << " by " << d;
                ASSERT_EQ(bits(got.y), bits(want.y)) << yaw << " by " << d;
                ASSERT_EQ(bits(got.z), bits(want.z)) << yaw << " by " << d;
            }
            const platform::Vec3 right = rightOnLevel(turn), wantRight = turn.right();
            ASSERT_EQ(bits(right.x), bits(wantRight.x)) << yaw << ": right";
            ASSERT_EQ(bits(right.y), bits(wantRight.y)) << yaw << ": right";
            ASSERT_EQ(bits(right.z), bits(wantRight.z)) << yaw << ": right";
        }
    }
    EXPECT_FALSE(levelTurn(Quat::euler(5, 30, 0))) << "pitched";
    EXPECT_FALSE(levelTurn(Quat{0, 0.6f, 0.1f, 0.8f})) << "rolled";
    EXPECT_FALSE(levelTurn(Quat{-0.0f, 0.6f, 0, 0.8f})) << "a -0 the shortcut does not keep";
}

}  // namespace
}  // namespace game
