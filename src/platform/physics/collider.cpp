/*
 * Enabling and disabling a collider joins it to and takes it from the engine's PhysicsWorld, while
 * its world-space geometry is asked of worldShapeOf on every call and not kept here.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_shape.h"

namespace platform {

Collider::~Collider() {
    // Teardown normally disables us first; this only guards a world left pointing at freed memory.
    if (world_) world_->remove(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->add(*this);
}

// With no world found on enabling, world_ is still null and there is nothing to leave.
void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

float SphereCollider::boundingRadius() const { return worldRadius(); }

Vec3 SphereCollider::worldCenter() const { return worldShapeOf(*this, worldPose(object())).center; }

float SphereCollider::worldRadius() const { return worldShapeOf(*this, worldPose(object())).radius; }

// The half diagonal encloses the box at any rotation: half extents (1, 2, 2) give 3.
float BoxCollider::boundingRadius() const { return worldHalfExtents().length(); }

Vec3 BoxCollider::worldCenter() const { return worldShapeOf(*this, worldPose(object())).center; }

Vec3 BoxCollider::worldHalfExtents() const { return worldShapeOf(*this, worldPose(object())).half; }

}  // namespace platform
