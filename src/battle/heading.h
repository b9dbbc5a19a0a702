#pragma once
// A ship's heading, read and set the way the general Euler conversions do
// it, to the last bit, but without the pitch and roll they also work out.
// Every bot turns its ship every frame, so the round trip through all three
// angles was a good share of a crowded match.
#include <cmath>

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

// Equals Quat::euler(0, degrees, 0). The pitch and roll turns of zero are
// exactly the identity, so only the products with it remain; they are kept
// so that even the signs of zero components come out the same.
inline platform::Quat yawRotation(float degrees) {
    return platform::Quat::axisAngle({0, 1, 0}, degrees) * platform::Quat{} * platform::Quat{};
}

}  // namespace game
