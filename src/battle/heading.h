#pragma once
// A ship's heading, read and set the way the general Euler conversions do
// it, to the last bit, but without the pitch and roll they also work out.
// Every bot turns its ship every frame, so the round trip through all three
// angles was a good share of a crowded match.
#include <cmath>

#include "battle/same_bits.h"
#include "platform/core/math.h"

namespace game {

// Equals q.eulerAngles().y: the same operations on the same values.
inline float yawOf(const platform::Quat& q) {
    const platform::Vec3 f = q.rotate({0, 0, 1});
    const float sinPitch = std::fmax(-1.0f, std::fmin(1.0f, -f.y));
    float yaw;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
    } else {
        const platform::Vec3 r = q.rotate({1, 0, 0});
        yaw = std::atan2(-r.z, r.x);
    }
    return platform::wrapDegrees(yaw * platform::kDegPerRad);
}

// Equal to Quat::axisAngle about the x, y or z axis: a unit axis normalizes
// to itself exactly, so only the sine and cosine remain to be worked out.
// The products with the axis' zeros are kept for the signs of zero.
inline platform::Quat turnAbout(platform::Vec3 unitAxis, float degrees) {
    const float half = degrees / platform::kDegPerRad * 0.5f;
    const float s = std::sin(half);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(half)};
}

// Equals Quat::euler(pitch, yaw, roll).
inline platform::Quat eulerRotation(float pitch, float yaw, float roll) {
    return turnAbout({0, 1, 0}, yaw) * turnAbout({1, 0, 0}, pitch) * turnAbout({0, 0, 1}, roll);
}

// Equals Quat::euler(0, degrees, 0). The pitch and roll turns of zero are
// exactly the identity, so only the products with it remain; they are kept
// so that even the signs of zero components come out the same.
inline platform::Quat yawRotation(float degrees) {
    return turnAbout({0, 1, 0}, degrees) * platform::Quat{} * platform::Quat{};
}

// The yaw of the last rotation asked about or set. A ship's rotation changes
// only when something sets it, so the answer for the very same quaternion
// (bit for bit) is the one known before.
class YawMemo {
public:
    float of(const platform::Quat& q) {
        if (!known_ || !sameBits(q, q_)) {
            q_ = q;
            yaw_ = yawOf(q);
            known_ = true;
        }
        return yaw_;
    }
    // The yaw of a rotation just set from it.
    void remember(const platform::Quat& q, float yaw) {
        q_ = q;
        yaw_ = yaw;
        known_ = true;
    }

private:
    platform::Quat q_{};
    float yaw_ = 0;
    bool known_ = false;
};

}  // namespace game
