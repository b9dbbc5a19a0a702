/*
 * Hooks itself into the engine for its own lifetime, has the physics world measure overlaps
 * meanwhile, and after each frame folds the deepest one into a maximum and a count.
 */
#include "app/overlap_watch.h"

#include <algorithm>

#include "platform/physics/physics_world.h"

namespace game {

OverlapWatch::OverlapWatch(platform::Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    if (auto* physics = engine_.service<platform::PhysicsWorld>()) physics->setMeasureOverlaps(true);
}

OverlapWatch::~OverlapWatch() {
    if (auto* physics = engine_.service<platform::PhysicsWorld>()) physics->setMeasureOverlaps(false);
    engine_.removeSystem(this);
}

void OverlapWatch::afterFrame(platform::Engine& engine) {
    auto* physics = engine.service<platform::PhysicsWorld>();
    if (!physics) return;
    const float deepest = physics->takeDeepestOverlap();
    deepest_ = std::max(deepest_, deepest);
    // Strictly deeper: a share of exactly kDeepShare is not counted.
    if (deepest > kDeepShare) ++frames_;
}

}  // namespace game
