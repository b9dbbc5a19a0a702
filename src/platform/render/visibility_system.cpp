/*
 * Works out which mesh renderers the viewing camera sees and tells their objects when that
 * changes. Each update tests bounding spheres against the camera's frustum, collects the renderers
 * whose state differs, and only then flips them and sends the notices. Keeping the two passes
 * apart means no handler runs while the engine's behaviours are being walked.
 */
#include "platform/render/visibility_system.h"

#include <algorithm>
#include <cmath>

namespace platform {

void VisibilitySystem::setViewportSize(int width, int height) {
    // A size of zero or less keeps the last aspect.
    if (width > 0 && height > 0) aspect_ = static_cast<float>(width) / static_cast<float>(height);
}

// Falls back to the first active camera the walk meets, or null when there is none.
Camera* viewingCamera(const Engine& engine) {
    if (Camera* c = Camera::main(engine)) return c;
    Camera* found = nullptr;
    engine.forEachBehaviour([&](Behaviour& b) {
        if (found) return;
        if (auto* c = dynamic_cast<Camera*>(&b); c && c->isActiveAndEnabled() && !c->object().destroyQueued())
            found = c;
    });
    return found;
}

Sphere worldBounds(const MeshRenderer& r) {
    const MeshPtr& mesh = r.drawnMesh();
    if (!mesh) return {r.object().position(), 0};
    const SceneObject& o = r.object();
    const Vec3 s = o.lossyScale();
    // The largest axis keeps the sphere around the whole mesh: scale (1, -3, 2) turns a radius of
    // 2 into 6.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return {o.worldMatrix().transformPoint(mesh->boundsCenter), mesh->boundsRadius * scale};
}

void VisibilitySystem::update(Engine& engine) {
    Camera* camera = viewingCamera(engine);
    const bool haveCamera = camera != nullptr;
    const Frustum frustum(haveCamera ? makeView(*camera, aspect_).viewProjection : Mat4{});
    changed_.clear();
    engine.forEachBehaviour([&](Behaviour& b) {
        auto* r = dynamic_cast<MeshRenderer*>(&b);
        if (!r) return;
        bool inView = false;
        // Without a camera nothing is in view, so renderers that were visible get a notice that
        // they no longer are.
        if (haveCamera && r->hasMesh() && r->isActiveAndEnabled() && !r->object().destroyQueued()) {
            const Sphere s = worldBounds(*r);
            inView = frustum.intersectsSphere(s.center, s.radius);
        }
        if (inView != r->isVisible()) changed_.emplace_back(r);
    });
    for (auto& h : changed_) {
        MeshRenderer* r = h.get();
        if (!r) continue;  // destroyed by an earlier handler
        // Only renderers whose state had to change are listed, so the new state is the opposite of
        // the current one.
        const bool nowVisible = !r->isVisible();
        r->setVisible(nowVisible);
        r->object().sendVisibility(nowVisible);
    }
    changed_.clear();
}

}  // namespace platform
