/*
 * Works out mesh bounds, material values, the main camera, and how long animator bools and
 * particle bursts have run. Those times are the engine's precise time less a stored start.
 */
#include "platform/render/components.h"

#include <cmath>

#include "platform/core/engine.h"

namespace platform {

void Mesh::computeBounds() {
    // An empty mesh keeps the bounds it had.
    if (vertices.empty()) return;
    Vec3 lo = vertices[0].position, hi = lo;
    for (const auto& v : vertices) {
        lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y), std::fmin(lo.z, v.position.z)};
        hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y), std::fmax(hi.z, v.position.z)};
    }
    boundsCenter = (lo + hi) * 0.5f;
    boundsRadius = 0;
    // Needs the finished centre, hence a second pass over the vertices.
    for (const auto& v : vertices) boundsRadius = std::fmax(boundsRadius, distance(v.position, boundsCenter));
}

float Material::getFloat(std::string_view name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

Camera* Camera::main(const Engine& engine) {
    for (SceneObject* o : engine.findAllWithTag("MainCamera"))
        if (auto* c = o->get<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Animator::setBool(const std::string& name, bool value) {
    State& b = bools_[name];
    // Only a change from off to on restarts the clock; setting a bool that is already on keeps its
    // start. The test must come before b.on is overwritten.
    if (value && !b.on) b.since = engine().preciseTime();
    b.on = value;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second.on;
}

float Animator::secondsOn(const std::string& name) const {
    auto it = bools_.find(name);
    if (it == bools_.end() || !it->second.on) return 0.0f;
    return static_cast<float>(engine().preciseTime() - it->second.since);
}

void ParticleBurst::onStart() {
    // Set back by one frame's length: with a delta of 0.02, age() is already about 0.02 here.
    born_ = engine().preciseTime() - static_cast<double>(engine().deltaTime());
    started_ = true;
}

float ParticleBurst::age() const { return started_ ? static_cast<float>(engine().preciseTime() - born_) : 0.0f; }

}  // namespace platform
