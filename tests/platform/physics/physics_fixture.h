#pragma once
// A headless engine with a physics world, and helpers that build objects with
// colliders and record the enter notifications they receive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace physics_test {

using namespace platform;

// Logs "receiver<-other" for every enter and runs an optional reaction.
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(ContactLog&, SceneObject&)> react;
    int enters = 0;

    void onTriggerEnter(SceneObject& other) override {
        ++enters;
        if (log) log->push_back(object().name() + "<-" + other.name());
        if (react) react(*this, other);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    explicit PhysicsFixture(float cellSize = 8.0f) : world(engine, cellSize) {}

    SceneObject& sphere(const std::string& name, Vec3 at, float radius, bool trigger) {
        SceneObject& o = engine.createObject(name);
        o.setPosition(at);
        auto& c = o.add<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        o.add<ContactLog>().log = &log;
        return o;
    }
    SceneObject& box(const std::string& name, Vec3 at, Vec3 size, float yaw, bool trigger) {
        SceneObject& o = engine.createObject(name);
        o.setPosition(at);
        o.setEulerAngles({0, yaw, 0});
        auto& c = o.add<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        o.add<ContactLog>().log = &log;
        return o;
    }
    // One frame of exactly one fixed step.
    void step() { engine.step(Engine::kFixedStep); }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;  // before the engine, which outlives every handler
    Engine engine;
    PhysicsWorld world;
};

}  // namespace physics_test
