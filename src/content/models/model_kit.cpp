/*
 * Builds flat-shaded meshes from coloured triangles and measures them. barMesh and prismMesh hand
 * each of their faces to addFace, which drops triangles without area before they reach the
 * platform's mesh builder. Corner order decides which way a face looks, so the winding in the
 * calls matters. The functions keep no state between calls.
 */
#include "content/models/model_kit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builders.h"

namespace game {

using platform::Color;
using platform::Mat4;
using platform::Mesh;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Mat4 placed(Vec3 at, Vec3 eulerDegrees, Vec3 scale) { return Mat4::trs(at, Quat::euler(eulerDegrees), scale); }

void addPart(Mesh& into, const Mesh& part, Vec3 at, Vec3 eulerDegrees, Vec3 scale) {
    platform::appendMesh(into, part, placed(at, eulerDegrees, scale));
}

void addFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color color) {
    // The cross product is twice the triangle's area long, so a square below 1e-12 means an area
    // under about 5e-7.
    if (platform::cross(b - a, c - a).lengthSquared() < 1e-12f) return;
    platform::addTriangle(m, a, b, c, color);
}

void addFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    // Split along a-c, so the corners must run round the edge; if two neighbours coincide, only
    // the empty half is dropped.
    addFace(m, a, b, c, color);
    addFace(m, a, c, d, color);
}

Mesh barMesh(Vec3 a, Vec3 b, float radiusA, float radiusB, int sides, Color color, bool caps) {
    Mesh m;
    const Vec3 axis = (b - a).normalized();
    // An axis close to vertical would be nearly parallel to +y and leave a cross product near zero
    // to normalise, so x takes over from 0.9.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 u = platform::cross(axis, helper).normalized(), v = platform::cross(axis, u);
    sides = std::max(sides, 3);
    auto ring = [&](Vec3 centre, float r, int i) {
        const float angle = 2 * platform::kPi * static_cast<float>(i) / static_cast<float>(sides);
        return centre + (u * std::cos(angle) + v * std::sin(angle)) * r;
    };
    for (int i = 0; i < sides; ++i) {
        const Vec3 a0 = ring(a, radiusA, i), a1 = ring(a, radiusA, i + 1);
        const Vec3 b0 = ring(b, radiusB, i), b1 = ring(b, radiusB, i + 1);
        addFace(m, a0, a1, b1, b0, color);
        if (caps) {
            addFace(m, a, a1, a0, color);
            addFace(m, b, b0, b1, color);
        }
    }
    return m;
}

Mesh prismMesh(const std::vector<Vec2>& outline, float bottom, float top, Color side, Color topColor) {
    Mesh m;
    if (outline.size() < 3) return m;
    Vec2 mid;
    for (Vec2 p : outline) mid = mid + p;
    mid = mid * (1.0f / static_cast<float>(outline.size()));
    const Vec3 centre{mid.x, top, mid.y};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const Vec3 p0{p.x, bottom, p.y}, q0{q.x, bottom, q.y}, p1{p.x, top, p.y}, q1{q.x, top, q.y};
        addFace(m, p0, p1, q1, q0, side);
        // The lid fans out from the mean point. No face closes the bottom, which costs
        // enclosedVolume nothing only when `bottom` is 0.
        addFace(m, centre, q1, p1, topColor);
    }
    return m;
}

float hashUnit(std::uint32_t seed, std::uint32_t a, std::uint32_t b) {
    // The added constants keep a zero `a` or `b` from dropping out of the mix, and unsigned
    // overflow simply wraps.
    std::uint32_t h = seed * 0x9E3779B1u ^ (a + 0x7F4A7C15u) * 0x85EBCA77u ^ (b + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

float enclosedVolume(const Mesh& m) {
    float six = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        const Vec3 n = m.vertices[m.indices[t]].normal;
        // The signed tetrahedron volume, signed by the stored normal rather
        // than the winding, since the normal is what lighting sees.
        const float v = platform::dot(a, platform::cross(b, c));
        const float facing = platform::dot(n, platform::cross(b - a, c - a)) >= 0 ? 1.0f : -1.0f;
        six += v * facing;
    }
    // Each triple product is six times a tetrahedron's volume, so one division at the end is
    // enough.
    return six / 6;
}

}  // namespace game
