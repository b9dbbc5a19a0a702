/*
 * Works out the shortest move that takes a sphere clear of a sphere or an oriented box, and the
 * size that such a move is measured against. pushToClear picks the routine by the other shape's
 * kind; both routines return a unit normal pointing away from the other shape and a depth, or
 * nothing when the shapes are apart or just touch. Planar calls drop height, and box axes steeper
 * than kUpright neither block nor carry a push. Nothing is kept between calls.
 */
#include "platform/physics/solid_push.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Below this a separation has no usable direction.
constexpr float kTiny = 1e-6f;

float component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

std::optional<SolidPush> sphereSphere(const WorldShape& a, const WorldShape& b, bool planar) {
    if (spheresApart(a, b, planar)) return std::nullopt;
    Vec3 d = a.center - b.center;
    if (planar) d = flat(d);
    const float reach = a.radius + b.radius;
    const float d2 = d.lengthSquared();
    const float dist = std::sqrt(d2);
    // Coincident centres would divide by zero below, so +x stands in and the depth is the full
    // reach.
    if (dist < kTiny) return SolidPush{{1, 0, 0}, reach};
    return SolidPush{d * (1 / dist), reach - dist};
}

// An axis that stands nearly upright cannot carry a planar push.
constexpr float kUpright = 0.7f;

std::optional<SolidPush> sphereBox(const WorldShape& s, const WorldShape& box, bool planar) {
    Vec3 c = s.center;
    if (planar) c.y = box.center.y;  // the box's middle height: its widest for an upright box
    const Vec3 d = c - box.center;
    float local[3];
    bool inside = true;
    Vec3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        local[i] = dot(d, box.axis[i]);
        const float h = component(box.half, i);
        const bool upright = planar && std::fabs(box.axis[i].y) > kUpright;
        // An upright axis has no say here, since a planar box counts as endless in height.
        if (!upright && std::fabs(local[i]) > h) inside = false;
        closest = closest + box.axis[i] * std::clamp(local[i], -h, h);
    }
    if (!inside) {
        Vec3 out = c - closest;
        if (planar) out = flat(out);
        const float d2 = out.lengthSquared();
        if (d2 >= s.radius * s.radius) return std::nullopt;
        const float dist = std::sqrt(d2);
        // A centre lying on the surface gives no direction, so it falls through to the face
        // search.
        if (dist >= kTiny) return SolidPush{out * (1 / dist), s.radius - dist};
    }
    // The centre is inside: out through the nearest face.
    int best = -1;
    float bestRoom = 0;
    for (int i = 0; i < 3; ++i) {
        if (planar && std::fabs(box.axis[i].y) > kUpright) continue;
        const float room = component(box.half, i) - std::fabs(local[i]);
        if (best < 0 || room < bestRoom) best = i, bestRoom = room;
    }
    if (best < 0) return std::nullopt;  // a box lying with no axis in the plane
    Vec3 n = box.axis[best] * (local[best] < 0 ? -1.0f : 1.0f);
    if (planar) {
        n = flat(n);
        const float len = n.length();
        if (len < kTiny) return std::nullopt;
        n = n * (1 / len);
    }
    // With half extent 2, local 1.5 and radius 1, room is 0.5 and the depth 1.5, leaving the
    // centre at 3. Rounding can put room just below zero, hence the clamp.
    return SolidPush{n, std::max(bestRoom, 0.0f) + s.radius};
}

}  // namespace

std::optional<SolidPush> pushToClear(const WorldShape& sphere, const WorldShape& other, bool planar) {
    // The order of arguments matters: a box passed first gets no push, even against a sphere.
    if (sphere.kind != ColliderShape::Sphere) return std::nullopt;
    if (other.kind == ColliderShape::Box) return sphereBox(sphere, other, planar);
    return sphereSphere(sphere, other, planar);
}

float contactSize(const WorldShape& shape, bool planar) {
    if (shape.kind == ColliderShape::Sphere) return shape.radius;
    float smallest = -1;
    for (int i = 0; i < 3; ++i) {
        // Skips the same axes as sphereBox: half extents 3, 1, 2 with the second upright give 2
        // when planar, else 1.
        if (planar && std::fabs(shape.axis[i].y) > kUpright) continue;
        const float h = component(shape.half, i);
        if (smallest < 0 || h < smallest) smallest = h;
    }
    return std::max(smallest, 0.0f);
}

}  // namespace platform
