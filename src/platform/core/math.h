#pragma once
// Small vector and rotation types. Y is up; a yaw turns from +z toward +x.
#include <cmath>

#include "platform/core/steady_trig.h"

namespace platform {

inline constexpr float kDegPerRad = 57.29578f;
inline constexpr float kPi = 3.14159265358979f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        const float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Wraps an angle in degrees into [0, 360).
float wrapDegreesFar(float degrees);
inline float wrapDegrees(float degrees) {
    // Headings are wrapped many times a frame and almost always lie within a
    // turn of the range already; there the remainder is the angle itself,
    // so the library's division is needed only farther out.
    if (degrees >= 0 && degrees < 360.0f) return degrees;
    if (degrees < 0 && degrees > -360.0f) {
        const float r = degrees + 360.0f;
        return r >= 360.0f ? r - 360.0f : r;
    }
    // One turn farther either way (a difference of two headings), the
    // remainder is a single exact subtraction or addition.
    if (degrees >= 360.0f && degrees < 720.0f) return degrees - 360.0f;
    if (degrees < -360.0f && degrees > -720.0f) {
        const float r = (degrees + 360.0f) + 360.0f;
        return r >= 360.0f ? r - 360.0f : r;
    }
    return wrapDegreesFar(degrees);
}
// Brought into [-1, 1], as std::fmax(-1, std::fmin(1, v)) would (NaN gives 1
// there too), but inline: the library calls cannot be, for their NaN rules.
constexpr float clampUnit(float v) { return v < 1 ? (v > -1 ? v : -1.0f) : 1.0f; }
// Yaw in degrees toward a point (dx, dz) away: 0 along +z, 90 along +x.
inline float yawToward(float dx, float dz) { return steadyAtan2(dx, dz) * kDegPerRad; }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat axisAngle(Vec3 axis, float degrees);
    // Euler angles in degrees: roll about z, then pitch about x, then yaw about y.
    static Quat euler(float pitch, float yaw, float roll);
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    static Quat yaw(float degrees) { return euler(0, degrees, 0); }

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 rotate(Vec3 v) const {
        const Vec3 q{x, y, z};
        const Vec3 t = cross(q, v) * 2.0f;
        return v + t * w + cross(q, t);
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        const float l2 = x * x + y * y + z * z + w * w;
        if (l2 < 1e-24f) return {};
        if (std::fabs(l2 - 1.0f) < 1e-6f) return *this;  // already unit: skip the square root
        const float l = std::sqrt(l2);
        return {x / l, y / l, z / l, w / l};
    }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Vec3 forward() const { return rotate({0, 0, 1}); }
    Vec3 right() const { return rotate({1, 0, 0}); }
    Vec3 up() const { return rotate({0, 1, 0}); }
};

// Column-major 4x4 matrix, as OpenGL expects.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float halfHeight, float aspect, float nearZ, float farZ);
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace platform
