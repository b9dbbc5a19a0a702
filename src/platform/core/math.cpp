/*
 * Builds rotations and column-major matrices, reads angles back from a rotation and moves points
 * through a matrix. Euler angles become a product of three axis turns, and eulerAngles recovers
 * them from where the rotated axes land. The matrices act on column vectors, so in a * b, b
 * applies first; the projections expect a camera looking along -z, as lookAt arranges.
 */
#include "platform/core/math.h"

#include "platform/core/steady_trig.h"

namespace platform {

float wrapDegreesFar(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder, say -0.000001, plus 360 rounds to exactly 360, which must become
    // 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    const Vec3 a = axis.normalized();
    // Half the angle, since rotating a vector applies the quaternion on both sides: 90 degrees
    // gives s = c = 0.7071.
    const float half = degrees / kDegPerRad * 0.5f;
    float s, c;
    steadySinCos(half, s, c);
    return {a.x * s, a.y * s, a.z * s, c};
}

Quat Quat::euler(float pitch, float yaw, float roll) {
    // Applied to a vector: roll first, then pitch, then yaw.
    return axisAngle({0, 1, 0}, yaw) * axisAngle({1, 0, 0}, pitch) * axisAngle({0, 0, 1}, roll);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry(yaw) * Rx(pitch) * Rz(roll).
    const Vec3 f = rotate({0, 0, 1});
    const Vec3 u = rotate({0, 1, 0});
    const Vec3 r = rotate({1, 0, 0});
    const float sinPitch = clampUnit(-f.y);
    // The arc sine as the angle of (s, sqrt(1 - s^2)), for the same bits on
    // every machine; (1 - s)(1 + s) keeps its precision near a quarter turn.
    const float pitch = steadyAtan2(sinPitch, std::sqrt((1 - sinPitch) * (1 + sinPitch)));
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = steadyAtan2(f.x, f.z);
        roll = steadyAtan2(r.y, u.y);
    } else {
        // Looking straight up or down, yaw and roll turn about the same line and only their
        // combination shows, so yaw takes it all: euler(90, 50, 20) comes back as about (90, 30,
        // 0).
        yaw = steadyAtan2(-r.z, r.x);
        roll = 0;
    }
    return {wrapDegrees(pitch * kDegPerRad), wrapDegrees(yaw * kDegPerRad), wrapDegrees(roll * kDegPerRad)};
}

Mat4 Mat4::trs(Vec3 t, const Quat& r, Vec3 s) {
    Mat4 out;
    const Vec3 cx = r.rotate({1, 0, 0}) * s.x;
    const Vec3 cy = r.rotate({0, 1, 0}) * s.y;
    const Vec3 cz = r.rotate({0, 0, 1}) * s.z;
    const float cols[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    for (int i = 0; i < 16; ++i) out.m[i] = cols[i];
    return out;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 p;
    const float f = 1.0f / std::tan(fovYDegrees / kDegPerRad * 0.5f);
    for (float& v : p.m) v = 0;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    p.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    // w becomes -z, the depth transformPoint divides by. With near 1 and far 3, z = -1 gives (2 -
    // 3) / 1 = -1 and z = -3 gives (6 - 3) / 3 = 1.
    p.at(3, 2) = -1;
    return p;
}

Mat4 Mat4::orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
    Mat4 p;
    p.at(0, 0) = 1.0f / (halfHeight * aspect);
    p.at(1, 1) = 1.0f / halfHeight;
    p.at(2, 2) = -2.0f / (farZ - nearZ);
    p.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return p;
}

// up must not run along the view direction, or the cross product vanishes and the first two rows
// with it.
Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = (target - eye).normalized();
    const Vec3 s = cross(f, up).normalized();
    const Vec3 u = cross(s, f);
    Mat4 v;
    v.at(0, 0) = s.x;
    v.at(0, 1) = s.y;
    v.at(0, 2) = s.z;
    v.at(0, 3) = -dot(s, eye);
    v.at(1, 0) = u.x;
    v.at(1, 1) = u.y;
    v.at(1, 2) = u.z;
    v.at(1, 3) = -dot(u, eye);
    v.at(2, 0) = -f.x;
    v.at(2, 1) = -f.y;
    v.at(2, 2) = -f.z;
    v.at(2, 3) = dot(f, eye);
    return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // With w near zero the division would blow up, so the undivided coordinates come back instead.
    return std::fabs(w) > 1e-12f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

}  // namespace platform
