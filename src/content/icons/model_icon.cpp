#include "content/icons/model_icon.h"

#include <cmath>

namespace game {
namespace {

using platform::Mat4;
using platform::Vec3;

constexpr int kSamples = 3;  // per pixel along each side: smooth edges

Mat4 relativeTo(const platform::SceneObject& root, const platform::SceneObject& o) {
    // The root's own placement is left out: the icon shows the model, not where it stands.
    Mat4 m = o.worldMatrix();
    const Mat4 rootWorld = root.worldMatrix();
    // Inverse of a rotation-translation-uniform-scale root: done through its transform of the axes.
    const Vec3 origin = rootWorld.transformPoint({0, 0, 0});
    const Vec3 ax = rootWorld.transformPoint({1, 0, 0}) - origin;
    const Vec3 ay = rootWorld.transformPoint({0, 1, 0}) - origin;
    const Vec3 az = rootWorld.transformPoint({0, 0, 1}) - origin;
    Mat4 inv;
    const Vec3 axes[3] = {ax * (1 / ax.lengthSquared()), ay * (1 / ay.lengthSquared()), az * (1 / az.lengthSquared())};
    for (int r = 0; r < 3; ++r) {
        inv.at(r, 0) = axes[r].x;
        inv.at(r, 1) = axes[r].y;
        inv.at(r, 2) = axes[r].z;
        inv.at(r, 3) = -(axes[r].x * origin.x + axes[r].y * origin.y + axes[r].z * origin.z);
    }
    return inv * m;
}

// The model turned by the view's yaw, then tipped by its pitch toward the
// viewer, who looks from +z.
Mat4 viewOf(const IconView& view) {
    const float yaw = view.yaw / platform::kDegPerRad, pitch = view.pitch / platform::kDegPerRad;
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    Mat4 m;
    const float rows[3][3] = {{cy, 0, -sy}, {-sy * sp, cp, -cy * sp}, {sy * cp, sp, cy * cp}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.at(r, c) = rows[r][c];
    return m;
}

}  // namespace

std::vector<platform::PortraitPart> iconPartsOf(const platform::SceneObject& root) {
    std::vector<platform::MeshRenderer*> renderers;
    root.getAllInChildren(renderers);
    std::vector<platform::PortraitPart> parts;
    for (const platform::MeshRenderer* r : renderers) {
        if (!r->hasMesh() || !r->object().activeInHierarchy()) continue;
        parts.push_back({r->drawnMesh(), relativeTo(root, r->object()), r->material.tint});
    }
    return parts;
}

platform::Picture renderModelIcon(const std::vector<platform::PortraitPart>& parts, int width, int height,
                                  const IconView& view) {
    platform::PortraitCamera camera;
    camera.view = viewOf(view);
    camera.margin = view.margin;
    camera.supersample = kSamples;
    // A sun from the upper left in the model's frame, turned with it; both
    // sides of a sail catch it.
    platform::PortraitLight sun;
    sun.toLight = camera.view.transformPoint(Vec3{-0.5f, 0.8f, 0.45f}.normalized());
    sun.ambient = 0.5f;
    sun.diffuse = 0.6f;
    sun.bothSides = true;
    return platform::drawPortrait(parts, width, height, camera, sun);
}

}  // namespace game
