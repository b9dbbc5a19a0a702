/*
 * Builds flat, see-through markers at y = 0: a dashed ring, a tinted arc with a stronger rim, and
 * a chevron. Ring and arc go through addBand, which cuts a sector into quads between points on two
 * circles, sized as shares of a unit radius. Each mesh is made on first request and kept in a
 * static, so later calls share it.
 */
#include "content/models/marker_models.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/models/model_kit.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

// Zero degrees is +z and 90 is +x; the offset moves the circle's centre back along z.
Vec3 onCircle(float r, float degrees, float zOffset) {
    const float a = degrees / platform::kDegPerRad;
    return {r * std::sin(a), 0, r * std::cos(a) - zOffset};
}

// An annular sector facing up, from `from` to `to` degrees (yaw).
void addBand(Mesh& m, float inner, float outer, float from, float to, int steps, Color color, float zOffset) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const Vec3 p0 = onCircle(inner, a0, zOffset), p1 = onCircle(inner, a1, zOffset);
        const Vec3 q0 = onCircle(outer, a0, zOffset), q1 = onCircle(outer, a1, zOffset);
        // The sign of the cross product picks the corner order, so the face points up even if the
        // angles run backward.
        if (platform::cross(q0 - p0, q1 - p0).y >= 0) addFace(m, p0, q0, q1, p1, color);
        else addFace(m, p0, p1, q1, q0, color);
    }
}

}  // namespace

platform::MeshPtr rangeRingModel() {
    static const platform::MeshPtr mesh = [] {
        constexpr int kDashes = 40;
        // A step is 9 degrees: 5.4 of dash, then 3.6 of gap.
        constexpr float kStep = 360.0f / kDashes;
        Mesh m;
        for (int i = 0; i < kDashes; ++i) {
            const float at = kStep * static_cast<float>(i);
            addBand(m, 0.975f, 1, at, at + kStep * 0.6f, 2, {1, 1, 1, 0.7f}, 0);
        }
        return platform::share(std::move(m));
    }();
    return mesh;
}

platform::MeshPtr rangeArcModel(bool bow, float halfAngle, float offset) {
    // Every ship asks for the same two: build each once.
    static std::map<std::tuple<bool, float, float>, platform::MeshPtr> built;
    // A new key starts as a null pointer, which marks it as not built yet. Angles and offsets must
    // match exactly to share a mesh.
    auto& slot = built[{bow, halfAngle, offset}];
    if (slot) return slot;
    const float centre = bow ? 0.0f : 180.0f;
    const Color fill = bow ? Color{0.4f, 0.75f, 1, 0.22f} : Color{1, 0.55f, 0.3f, 0.22f};
    const Color edge = bow ? Color{0.55f, 0.85f, 1, 0.6f} : Color{1, 0.65f, 0.4f, 0.6f};
    Mesh m;
    addBand(m, 0.6f, 0.96f, centre - halfAngle, centre + halfAngle, 12, fill, offset);
    // The rim starts inside the fill's outer edge, so no gap shows between them.
    addBand(m, 0.94f, 0.965f, centre - halfAngle, centre + halfAngle, 12, edge, offset);
    return slot = platform::share(std::move(m));
}

platform::MeshPtr steeringArrowModel() {
    static const platform::MeshPtr mesh = [] {
        Mesh m;
        const Color c{1, 1, 1, 0.75f};
        // A chevron: two arms meeting at the tip, open at the back.
        addFace(m, {0, 0, 0.5f}, {0.5f, 0, -0.2f}, {0.5f, 0, -0.5f}, {0, 0, 0.15f}, c);
        // Mirrors the first arm with its corners in reverse order, so both face up.
        addFace(m, {0, 0, 0.5f}, {0, 0, 0.15f}, {-0.5f, 0, -0.5f}, {-0.5f, 0, -0.2f}, c);
        return platform::share(std::move(m));
    }();
    return mesh;
}

}  // namespace game
