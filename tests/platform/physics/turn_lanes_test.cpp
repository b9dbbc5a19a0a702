// Posing offsets four floats at a time must give the very bits of the
// one-number formula: a body's shapes are posed this way at every step, and
// a single bit apart would part two runs of the same match.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/turn_lanes.h"

namespace {

using namespace platform;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A lane that is not a number may carry any of them: such a shape is never
// placed. Every other answer must match to the bit, the sign of zero too.
void expectSameBits(float got, float want, const char* axis) {
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << axis;
        return;
    }
    EXPECT_EQ(bits(got), bits(want)) << axis << ": got " << got << ", want " << want;
}

TEST(TurnLanes, PlacesEveryOffsetOnTheBitsOfRotateAndAdd) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max() / 2;
    std::vector<Quat> turns = {
        {},                                         // no turn
        {-0.0f, 0, -0.0f, 1},                       // no turn, zeros signed
        {-0.0f, 0.38268343f, 0.0f, 0.92387953f},    // a level turn, zeros signed both ways
        {0.0f, -0.70710677f, -0.0f, -0.70710677f},  // a level turn, w below zero
        {0, 1, 0, 0},                               // half round
        {0.1f, 0.2f, 0.3f, 0.9273618f},             // any turn
        {tiny, 0.5f, -tiny, 0.8660254f},            // all but level
        {0, nan, 0, 1},
        {0, inf, 0, 1},
    };
    for (float yaw = -180; yaw < 540; yaw += 13.7f) turns.push_back(Quat::yaw(yaw));
    for (float pitch = -90; pitch <= 90; pitch += 45) turns.push_back(Quat::euler(pitch, 30, 10));
    const Vec3 offsets[] = {
        {0, 0, 0},  {-0.0f, 0, -0.0f},   {0, 1.5f, 0},     {0, 0.75f, -3.25f}, {-2.5f, 0.75f, 0}, {-0.0f, 1, 4},
        {3, -1, 2}, {tiny, tiny, -tiny}, {huge, 1, -huge}, {1, inf, 0},        {nan, 0, 1},
    };
    const Vec3 froms[] = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {120.5f, 0, -48.25f}, {-1e6f, 2, 1e6f}};
    for (const Quat& turn : turns)
        for (Vec3 from : froms) {
            const TurnLanes lanes(turn, from);
            for (Vec3 offset : offsets) {
                SCOPED_TRACE(::testing::Message() << "turn " << turn.x << " " << turn.y << " " << turn.z << " "
                                                  << turn.w << ", from " << from.x << " " << from.y << " " << from.z
                                                  << ", offset " << offset.x << " " << offset.y << " " << offset.z);
                const Vec3 want = from + turn.rotate(offset);
                Vec3 got{7, 7, 7};
                const float four[4] = {offset.x, offset.y, offset.z, nan};  // the fourth is no part of it
                lanes.place(four, got);
                expectSameBits(got.x, want.x, "x");
                expectSameBits(got.y, want.y, "y");
                expectSameBits(got.z, want.z, "z");
            }
        }
}

}  // namespace
