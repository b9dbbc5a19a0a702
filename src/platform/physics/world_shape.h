#pragma once
// A collider's shape in world space, captured once per sync, and the exact
// tests between such shapes: overlap of two shapes and the entry distance of
// a ray. Touching counts as overlapping.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace platform {

// An object's world position, rotation and scale.
struct WorldPose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
};
// The object keeps its world transform between changes; no walk up the
// parents here. Always inline: the sync reads every moving body's, and
// left to the compiler it stayed a call, costlier than the reads.
[[gnu::always_inline]] inline WorldPose worldPose(const SceneObject& object) {
    return {object.position(), object.rotation(), object.lossyScale()};
}

struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    Vec3 center{};
    float bound = 0;                                   // bounding-sphere radius around center
    float radius = 0;                                  // sphere only
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box only: unit axes
    Vec3 half{};                                       // box only: half extents along the axes

    static WorldShape sphere(Vec3 center, float radius);
    static WorldShape box(Vec3 center, const Quat& rotation, Vec3 half);
    // A number less itself is 0 only when it is finite, and one NaN makes
    // the sum NaN: one test, not a branch per number.
    bool finite() const {
        return (center.x - center.x) + (center.y - center.y) + (center.z - center.z) + (bound - bound) == 0;
    }
    // Half the width of the shape's shadow on the water along x and along z.
    float reachX() const {
        if (kind == ColliderShape::Sphere) return radius;
        return std::fabs(axis[0].x) * half.x + std::fabs(axis[1].x) * half.y + std::fabs(axis[2].x) * half.z;
    }
    float reachZ() const {
        if (kind == ColliderShape::Sphere) return radius;
        return std::fabs(axis[0].z) * half.x + std::fabs(axis[1].z) * half.y + std::fabs(axis[2].z) * half.z;
    }
};

WorldShape worldShapeOf(const SphereCollider& collider, const WorldPose& pose);
WorldShape worldShapeOf(const BoxCollider& collider, const WorldPose& pose);
WorldShape worldShapeOf(const Collider& collider);
// Brings out up to the collider's present pose, as worldShapeOf would give it.
// A sphere writes only the fields a sphere has, straight into place: the
// physics sync does this for every body at every step.
// The caller passes the collider's kind, which it keeps: no virtual call.
void refreshWorldShape(const Collider& collider, ColliderShape kind, WorldShape& out);
// The same from the pose of the collider's object, worked out once for the
// several colliders one object may carry.
void refreshWorldShape(const Collider& collider, ColliderShape kind, const WorldPose& pose, WorldShape& out);

// A sphere collider's world shape but for its object's position and turn:
// its centre and radius at the object's world scale. Kept while the
// collider's values and that scale keep their bits, a moving object's sphere
// is then only placed at each step, with the very bits worldShapeOf gives.
struct ScaledSphere {
    Vec3 scale{};
    Vec3 offset{};            // the collider's centre, scaled
    float radius = 0;         // its radius, scaled by the largest of the scale's sizes
    bool atOrigin = false;    // the centre is the object's origin: no offset at all
    bool straightUp = false;  // the scaled centre lies on the object's own vertical
    bool known = false;

    void workOut(const SphereCollider& collider, Vec3 objectScale);
    bool heldAt(Vec3 objectScale) const {
        return known && std::bit_cast<std::uint32_t>(scale.x) == std::bit_cast<std::uint32_t>(objectScale.x) &&
               std::bit_cast<std::uint32_t>(scale.y) == std::bit_cast<std::uint32_t>(objectScale.y) &&
               std::bit_cast<std::uint32_t>(scale.z) == std::bit_cast<std::uint32_t>(objectScale.z);
    }
    // The world shape at the pose, whose scale is the one worked out for.
    // Inline, and the turn of the offset out of line: most spheres sit at
    // their object's origin or straight above it on an upright object.
    void place(const WorldPose& pose, WorldShape& out) const {
        const Quat& q = pose.rotation;
        out.kind = ColliderShape::Sphere;
        if (atOrigin) out.center = pose.position;
        else if (straightUp && q.x == 0 && q.z == 0 && std::isfinite(q.y) && std::isfinite(q.w))
            out.center = pose.position + Vec3{0, offset.y, 0};
        else out.center = turnedOffset(pose);
        out.radius = radius;
        out.bound = radius;
    }

private:
    Vec3 turnedOffset(const WorldPose& pose) const;
};

// A collider's own shape values. With these the same, bit for bit, and its
// object's transform unchanged, its world shape is the one worked out before.
struct ShapeValues {
    Vec3 center{};
    Vec3 extent{};  // a box's size; a sphere's radius in x
    ColliderShape kind = ColliderShape::Sphere;
    static ShapeValues of(const Collider& collider);
    // The same for a collider already known to be of that kind: read every
    // pass for every body, so without the virtual call.
    static ShapeValues of(const Collider& collider, ColliderShape kind) {
        ShapeValues v;
        v.kind = kind;
        if (kind == ColliderShape::Box) {
            const auto& box = static_cast<const BoxCollider&>(collider);
            v.center = box.center;
            v.extent = box.size;
        } else {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            v.center = sphere.center;
            v.extent = {sphere.radius, 0, 0};
        }
        return v;
    }
    // Whether the collider, known to be of that kind, still has these
    // values: of(collider, kind).sameBitsAs(*this), without building them.
    bool heldBy(const Collider& collider, ColliderShape k) const {
        if (k != kind) return false;
        if (k == ColliderShape::Box) {
            const auto& box = static_cast<const BoxCollider&>(collider);
            return (differs(box.center, center) | differs(box.size, extent)) == 0;
        }
        // Every difference folded into one word: one test instead of a branch per number.
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        return (differs(sphere.center, center) | (bitsOf(sphere.radius) ^ bitsOf(extent.x)) | bitsOf(extent.y) |
                bitsOf(extent.z)) == 0;
    }
    // Bits, not values: a changed sign of zero or a NaN must count as a change.
    bool sameBitsAs(const ShapeValues& o) const {
        return kind == o.kind && bitsOf(center.x) == bitsOf(o.center.x) && bitsOf(center.y) == bitsOf(o.center.y) &&
               bitsOf(center.z) == bitsOf(o.center.z) && bitsOf(extent.x) == bitsOf(o.extent.x) &&
               bitsOf(extent.y) == bitsOf(o.extent.y) && bitsOf(extent.z) == bitsOf(o.extent.z);
    }

private:
    static std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }
    static std::uint32_t differs(Vec3 a, Vec3 b) {
        return (bitsOf(a.x) ^ bitsOf(b.x)) | (bitsOf(a.y) ^ bitsOf(b.y)) | (bitsOf(a.z) ^ bitsOf(b.z));
    }
};

bool overlaps(const WorldShape& a, const WorldShape& b);

// How far the point lies outside the shape: 0 or less on or inside it.
float gapTo(const WorldShape& shape, Vec3 point);

// Distance along the unit direction at which the ray enters the shape, if it
// does within maxDistance. A ray that starts inside a shape never hits it, so
// rays cast from inside an object do not see that object.
std::optional<float> rayEntry(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace platform
