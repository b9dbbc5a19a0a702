#pragma once
// A ship's heading, read and set the way the general Euler conversions do
// it, to the last bit, but without the pitch and roll they also work out.
// Every bot turns its ship every frame, so the round trip through all three
// angles was a good share of a crowded match.
#include <cmath>

#include "battle/same_bits.h"
#include "platform/core/math.h"
#include "platform/core/steady_trig.h"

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

// A turn about the vertical by the heading, from the steady sine and cosine,
// so that a ship turns alike on every machine.
inline platform::Quat headingRotation(float degrees) {
    float s = 0, c = 0;
    // A multiplication, not a division: every ship waits on this every frame.
    constexpr float kHalfRadiansPerDegree = 0.5f / platform::kDegPerRad;
    platform::steadySinCos(degrees * kHalfRadiansPerDegree, s, c);
    return {0, s, 0, c};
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
