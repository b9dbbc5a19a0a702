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
    const float sinPitch = platform::clampUnit(-f.y);
    float yaw;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = platform::steadyAtan2(f.x, f.z);
    } else {
        const platform::Vec3 r = q.rotate({1, 0, 0});
        yaw = platform::steadyAtan2(-r.z, r.x);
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

// Quat::axisAngle({0, 1, 0}, degrees) to the bit: the same operations, less
// the making of the axis, already of unit length, into one. Idle cannons
// swing home by it every frame.
inline platform::Quat turnAboutVertical(float degrees) {
    const float half = degrees / platform::kDegPerRad * 0.5f;
    float s = 0, c = 0;
    platform::steadySinCos(half, s, c);
    return {0.0f * s, s, 0.0f * s, c};
}

// True for a turn about the vertical alone, its x and z both +0, as every
// rotation a ship is turned to is.
inline bool levelTurn(const platform::Quat& q) { return sameBits(q.x, 0.0f) && sameBits(q.z, 0.0f); }

// q.rotate({0, 0, d}) for a finite level turn q and a finite d, to the
// bit: the general rotation's
// own operations less those on a factor +0, whose products and sums are
// kept where they could turn a result's zero into +0 or -0. Every ship
// sails ahead by it every physics step, and the general rotation is three
// times the work.
inline platform::Vec3 aheadOnLevel(const platform::Quat& q, float d) {
    // t = cross(q, v) * 2 is (2yd, +0, +0); v + t * w; then + cross(q, t).
    const float t = q.y * d * 2.0f;
    return {0.0f + t * q.w, 0.0f, (d + 0.0f * q.w) + (0.0f - q.y * t)};
}

// q.rotate({1, 0, 0}), the ship's right, for a finite level turn q, to the
// bit, the same way: t = cross(q, v) * 2 is (2 * (y * +0), +0, 2 * (+0 - y)).
inline platform::Vec3 rightOnLevel(const platform::Quat& q) {
    const float t = (0.0f - q.y) * 2.0f;
    return {1.0f + q.y * t, 0.0f, 0.0f + t * q.w};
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
            turnedHere_ = false;
        }
        return yaw_;
    }

    // One step of a ship's turn from rotation q toward the heading
    // `target`, a fraction t of the way: the difference is brought into
    // (-180, 180] and t of it is added to the present heading. Returns the
    // new rotation, level, and knows its heading from then on.
    platform::Quat turnToward(const platform::Quat& q, float target, float t) {
        const float current = of(q);
        float delta = platform::wrapDegrees(target - current);
        if (delta > 180) delta -= 360;
        const float step = delta * t;
        const float heading = current + step;
        q_ = turnedBy(step, heading);
        yaw_ = platform::wrapDegrees(heading);
        known_ = true;
        turnedHere_ = true;
        return q_;
    }

private:
    // The rotation `step` degrees on from the one known, to `heading`. A
    // ship turns a few degrees a frame, and every ship waits on this every
    // frame: when the rotation known is the last turn, the small turn is
    // added to it by the small angle's sine and cosine, short series with
    // no reduction to a quadrant. A big turn, a rotation set from elsewhere,
    // and every few turns start afresh from the heading itself, so rounding
    // never builds up.
    platform::Quat turnedBy(float step, float heading) {
        constexpr float kHalfRadiansPerDegree = 0.5f / platform::kDegPerRad;
        const float half = step * kHalfRadiansPerDegree;
        if (turnedHere_ && std::fabs(half) <= kSmallHalfTurn && ++turnsOn_ < kTurnsPerFresh) {
            const float h2 = half * half;
            const float s = half * (1 - h2 * (1.0f / 6 - h2 * (1.0f / 120)));
            const float c = 1 - h2 * (0.5f - h2 * (1.0f / 24 - h2 * (1.0f / 720)));
            return {0, q_.y * c + q_.w * s, 0, q_.w * c - q_.y * s};
        }
        turnsOn_ = 0;
        return headingRotation(heading);
    }

    // Half a turn of 0.1 rad: the series' first term left out is below
    // 1e-10 there, far under a float's last place.
    static constexpr float kSmallHalfTurn = 0.1f;
    static constexpr int kTurnsPerFresh = 32;
    platform::Quat q_{};
    float yaw_ = 0;
    bool known_ = false;
    bool turnedHere_ = false;  // q_ was set by turnToward: a pure turn about the vertical
    int turnsOn_ = 0;          // small turns added since the last fresh one
};

}  // namespace game
