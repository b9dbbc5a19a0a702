/*
 * Builds world-space spheres and oriented boxes from colliders and poses, and answers overlap, gap
 * and ray questions about them. Every maker fills in bound, which overlaps uses to turn away
 * distant pairs before it picks the exact test by kind. A sphere comes either from worldShapeOf or
 * from ScaledSphere, where workOut must run before place; both routes have to keep the same
 * arithmetic to give the same bits. The tests rely on sizes that are not negative, which the
 * makers ensure with absolute values, and on unit box axes, which need a unit quaternion.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"

namespace platform {
namespace {

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float largest(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
float component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

bool sphereSphere(const WorldShape& a, const WorldShape& b) {
    const float r = a.radius + b.radius;
    // Squares are compared to spare a root, and equality counts as touching: radii 1 and 2 with
    // centres 3 apart give 9 <= 9.
    return (a.center - b.center).lengthSquared() <= r * r;
}

// Closest point of the box to the sphere's centre, measured in the box's frame.
bool sphereBox(const WorldShape& s, const WorldShape& box) {
    const Vec3 d = s.center - box.center;
    float outside = 0;
    for (int i = 0; i < 3; ++i) {
        const float local = dot(d, box.axis[i]);
        const float h = component(box.half, i);
        const float excess = std::fabs(local) - h;
        // Only the part beyond a face adds distance. With half extents of 1 and a local centre of
        // (2, 0, 3) the excesses are 1, -1 and 2, so outside is 5 and a radius of 2 misses (4 <
        // 5).
        if (excess > 0) outside += excess * excess;
    }
    return outside <= s.radius * s.radius;
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool boxBox(const WorldShape& a, const WorldShape& b) {
    constexpr float kParallel = 1e-6f;  // keeps the edge-edge axes sound for parallel edges
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = dot(a.axis[i], b.axis[j]);
            // The padding can only enlarge the reaches below, so rounding errs towards overlap,
            // never towards a false separation.
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};

    // Axes of a: t already holds the centre offset along them, and b's reach is its half extents
    // projected onto the axis.
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        // The offset is known in a's frame, so column j of r, which is b's axis in that frame,
        // projects it onto that axis.
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + hb[j]) return false;
    }
    // Axes a.axis[i] x b.axis[j], never built or normalised: both sides of the test carry the same
    // length factor. In a's frame the cross product has no i component; for i = j = 0 it is (0,
    // -r[2][0], r[1][0]), hence the two terms of proj.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(proj) > ra + rb) return false;
        }
    }
    return true;
}

std::optional<float> raySphere(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance) {
    const Vec3 m = origin - s.center;
    const float b = dot(m, dir);
    const float c = dot(m, m) - s.radius * s.radius;
    if (c < 0) return std::nullopt;  // starts inside
    if (b > 0) return std::nullopt;  // outside and heading away
    // Half-coefficient form of t*t + 2*b*t + c = 0, which holds only for a unit dir. From 5 away,
    // heading straight at a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 4.
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    return t;
}

// Slab test in the box's own frame.
std::optional<float> rayBox(const WorldShape& box, Vec3 origin, Vec3 dir, float maxDistance) {
    const Vec3 m = origin - box.center;
    // Starting from 0 and maxDistance lets the slab clipping enforce both ends of the ray as well.
    float tNear = 0, tFar = maxDistance;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float o = dot(m, box.axis[i]);
        const float v = dot(dir, box.axis[i]);
        const float h = component(box.half, i);
        // A start exactly on a face is not inside, so it can still give an entry at 0.
        if (std::fabs(o) >= h) inside = false;
        // Nearly parallel to this pair of faces: dividing would blow up, and the ray stays between
        // them or outside them all the way.
        if (std::fabs(v) < 1e-12f) {
            if (std::fabs(o) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / v, t2 = (h - o) / v;
        // A negative v meets the far face first. With h = 1, o = 5, v = -1 the pair is 6 and 4,
        // swapped to enter at 4 and leave at 6.
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    // Known only once all three axes are seen; without this, a start inside would be reported as a
    // hit at 0.
    if (inside) return std::nullopt;
    return tNear;
}

}  // namespace

WorldShape WorldShape::sphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = ColliderShape::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    s.bound = s.radius;
    return s;
}

// The rotation's matrix columns are the box's axes; one conversion instead of three rotations.
WorldShape WorldShape::box(Vec3 center, const Quat& q, Vec3 half) {
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.center = center;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    s.axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    s.axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    s.axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    // A mirroring scale gives negative extents; a box is symmetric about its centre, so the sign
    // can go.
    s.half = absolute(half);
    // The distance to a corner: half extents (1, 2, 2) give 3.
    s.bound = s.half.length();
    return s;
}

namespace {
// Most colliders sit at their object's origin; skip the rotation for them.
// A trigger offset straight up from an object that only ever turns about
// the vertical keeps that offset as it is: the full rotation would give the
// very same bits.
Vec3 offsetCenter(Vec3 offset, const WorldPose& pose) {
    if (offset == Vec3{}) return pose.position;
    const Vec3 scaled = pose.scale.scaled(offset);
    const Quat& q = pose.rotation;
    // A y or w that is not finite goes through the full rotation, so that it spoils the result
    // there instead of being hidden by the shortcut.
    if (scaled.x == 0 && scaled.z == 0 && q.x == 0 && q.z == 0 && std::isfinite(q.y) && std::isfinite(q.w))
        return pose.position + Vec3{0, scaled.y, 0};
    return pose.position + pose.rotation.rotate(scaled);
}
}  // namespace

WorldShape worldShapeOf(const SphereCollider& c, const WorldPose& pose) {
    // An uneven scale still yields a sphere, sized by its largest component: radius 0.5 at scale
    // (1, -3, 2) becomes 1.5.
    return WorldShape::sphere(offsetCenter(c.center, pose), c.radius * largest(pose.scale));
}

WorldShape worldShapeOf(const BoxCollider& c, const WorldPose& pose) {
    // The collider's size is the full width, hence the halving after scaling.
    return WorldShape::box(offsetCenter(c.center, pose), pose.rotation, c.size.scaled(pose.scale) * 0.5f);
}

WorldShape worldShapeOf(const Collider& c) {
    const WorldPose pose = worldPose(c.object());
    if (c.shape() == ColliderShape::Box) return worldShapeOf(static_cast<const BoxCollider&>(c), pose);
    return worldShapeOf(static_cast<const SphereCollider&>(c), pose);
}

void refreshWorldShape(const Collider& c, ColliderShape kind, WorldShape& out) {
    refreshWorldShape(c, kind, worldPose(c.object()), out);
}

void refreshWorldShape(const Collider& c, ColliderShape kind, const WorldPose& pose, WorldShape& out) {
    // The kind must match the collider's real type, as the casts below are unchecked. A box
    // overwrites all of out; a sphere leaves the axes and half extents as they were, and readers
    // must go by kind.
    if (kind == ColliderShape::Box) {
        out = worldShapeOf(static_cast<const BoxCollider&>(c), pose);
        return;
    }
    ScaledSphere scaled;
    scaled.workOut(static_cast<const SphereCollider&>(c), pose.scale);
    scaled.place(pose, out);
}

// offsetCenter and worldShapeOf in two halves: what the scale gives, kept,
// and what the position and turn give, at every step.
void ScaledSphere::workOut(const SphereCollider& c, Vec3 objectScale) {
    scale = objectScale;
    offset = objectScale.scaled(c.center);
    radius = std::fabs(c.radius * largest(objectScale));
    // Tested on the unscaled centre, as offsetCenter does, whereas straightUp looks at the scaled
    // one. Change either only together with offsetCenter.
    atOrigin = c.center == Vec3{};
    straightUp = offset.x == 0 && offset.z == 0;
    known = true;
}

// Kept out of line even under link-time inlining: inlined, its loads were
// set going ahead of the test above, and the common paths paid for them.
[[gnu::noinline]] Vec3 ScaledSphere::turnedOffset(const WorldPose& pose) const {
    return pose.position + pose.rotation.rotate(offset);
}

ShapeValues ShapeValues::of(const Collider& c) { return of(c, c.shape()); }

bool overlaps(const WorldShape& a, const WorldShape& b) {
    const float reach = a.bound + b.bound;
    // Strictly greater, so that shapes which just touch reach the exact test.
    if ((a.center - b.center).lengthSquared() > reach * reach) return false;
    const bool aBox = a.kind == ColliderShape::Box, bBox = b.kind == ColliderShape::Box;
    if (!aBox && !bBox) return sphereSphere(a, b);
    if (aBox && bBox) return boxBox(a, b);
    return aBox ? sphereBox(b, a) : sphereBox(a, b);
}

float gapTo(const WorldShape& shape, Vec3 point) {
    const Vec3 d = point - shape.center;
    // Negative inside a sphere, while a box gives 0 for every point inside.
    if (shape.kind != ColliderShape::Box) return d.length() - shape.radius;
    float outside = 0;
    for (int i = 0; i < 3; ++i) {
        const float e = std::fabs(dot(d, shape.axis[i])) - component(shape.half, i);
        // For half extents of 1 and a local point (4, 5, 0) the excesses 3 and 4 count and -1 does
        // not: the gap is 5.
        outside += e > 0 ? e * e : 0;
    }
    return std::sqrt(outside);
}

std::optional<float> rayEntry(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance) {
    if (shape.kind == ColliderShape::Box) return rayBox(shape, origin, direction, maxDistance);
    return raySphere(shape, origin, direction, maxDistance);
}

}  // namespace platform
