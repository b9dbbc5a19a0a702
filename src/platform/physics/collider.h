#pragma once
// Colliders follow their object's transform. A pair where at least one side
// is a trigger delivers one enter notification to both objects when the
// overlap begins. Movement never uses forces: bodies are moved by code.
// Solid colliders under a PhysicsBody move with it; those on layers set to
// block each other are pushed apart after every fixed step (physics_world.h).
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/structure_watch.h"

namespace platform {

class PhysicsWorld;

enum class ColliderShape { Sphere, Box };

// A collider's trigger flag, read and set as a plain bool. A flip on a
// collider the world watches counts in StructureWatch: the world then need
// not read the flag of every collider it watches at every step.
class TriggerFlag {
public:
    TriggerFlag() = default;
    TriggerFlag(const TriggerFlag& o) : on_(o.on_) {}
    TriggerFlag& operator=(const TriggerFlag& o) { return *this = static_cast<bool>(o); }
    TriggerFlag& operator=(bool on) {
        if (on != on_ && watched_) StructureWatch::note();
        on_ = on;
        return *this;
    }
    operator bool() const { return on_; }  // NOLINT: reads as the bool it is
    void watch() { watched_ = true; }

private:
    bool on_ = false;
    bool watched_ = false;
};

class Collider : public Behaviour {
    // First, beside the base in its first cache line: the trigger flag and
    // the shape's values then share the next line, all that the sync reads
    // of a trigger at every step.
    PhysicsWorld* world_ = nullptr;

public:
    ~Collider() override;

    TriggerFlag isTrigger;

    virtual ColliderShape shape() const = 0;
    // World-space bounding radius around worldCenter(), for the broad phase.
    virtual float boundingRadius() const = 0;
    virtual Vec3 worldCenter() const = 0;

    // Join the engine's PhysicsWorld while active and enabled; no world, no effect.
    void onEnable() override;
    void onDisable() override;
    bool registered() const { return world_ != nullptr; }

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // index in the world's collider table while registered
};

class SphereCollider final : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float boundingRadius() const override;
    Vec3 worldCenter() const override;
    float worldRadius() const;  // radius times the largest axis of the object's scale
};

// An oriented box: the object's rotation, centre and size scaled by the object's scale.
class BoxCollider final : public Collider {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    ColliderShape shape() const override { return ColliderShape::Box; }
    float boundingRadius() const override;
    Vec3 worldCenter() const override;
    Vec3 worldHalfExtents() const;
};

// Marks an object as a moving body; it carries no forces. The solid
// colliders on it and its descendants (down to the next body) move with it
// as one: a contact that blocks pushes the whole tree. A collider learns its
// body when it joins the world and again when its chain of parents changes.
class PhysicsBody final : public Behaviour {
public:
    // Of two bodies pushed apart, each gives way by the other's share of
    // their summed mass: the heavier moves less. Colliders without a body
    // stand still and never give way.
    float mass = 1;
    // Pushed along the ground plane (x, z) only, its height kept: contacts
    // are measured as if every shape reached up and down without end.
    bool keepHeight = false;
};

}  // namespace platform
