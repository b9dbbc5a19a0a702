#pragma once
// How far, and which way, a sphere must move to clear another shape: the
// contact between two solid shapes that blocks.
#include <optional>

#include "platform/physics/world_shape.h"

namespace platform {

struct SolidPush {
    Vec3 normal{};    // unit: the way the sphere moves to clear the other
    float depth = 0;  // how far it must move; above 0
};

// Whether two spheres lie too far apart to touch (in the plane when planar):
// the very test a push between them starts from, inline, so that a solve
// turns away the many pairs that are near but apart without a call.
inline bool spheresApart(const WorldShape& a, const WorldShape& b, bool planar) {
    Vec3 d = a.center - b.center;
    if (planar) d = {d.x, 0, d.z};
    const float reach = a.radius + b.radius;
    return d.lengthSquared() >= reach * reach;
}

// The push that clears the sphere of the other shape (a sphere or an
// oriented box), or none when they do not overlap. Planar: measured in the
// ground plane (x, z) as if both shapes reached up and down without end, and
// the normal has no height. A sphere centred on the other's centre, or deep
// inside a box, goes out the nearest way; exactly central, along +x.
std::optional<SolidPush> pushToClear(const WorldShape& sphere, const WorldShape& other, bool planar);

// The size a penetration is measured against: a sphere's radius, a box's
// smallest half extent (in the plane when planar).
float contactSize(const WorldShape& shape, bool planar);

}  // namespace platform
