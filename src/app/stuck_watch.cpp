#include "app/stuck_watch.h"

#include <algorithm>
#include <cstdio>

#include "battle/controll.h"
#include "content/physics_layers.h"
#include "platform/physics/physics_world.h"

namespace game {
namespace {

constexpr int kShipLayer = layers::kShip;  // every solid that is not a ship is land

platform::Vec3 flat(platform::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

StuckWatch::StuckWatch(platform::Engine& engine) : engine_(engine) { engine_.addSystem(this); }

StuckWatch::~StuckWatch() { engine_.removeSystem(this); }

std::string StuckWatch::describe(const StuckShip& s) {
    char line[256];
    std::snprintf(line, sizeof line, "stuck against an island at (%.1f, %.1f) for %.1f s from %.1f s", s.position.x,
                  s.position.z, s.seconds, s.since);
    return "ship '" + s.name + "' " + line;
}

void StuckWatch::afterFrame(platform::Engine& engine) {
    const double now = engine.preciseTime();
    if (engine.sceneLoadCount() != scene_) {
        scene_ = engine.sceneLoadCount();
        sceneStart_ = now;
        tracks_.clear();
    }
    if (now < nextSample_) return;
    nextSample_ = now + kSampleEvery;
    sample(engine, now);
}

bool StuckWatch::touchingIsland(platform::Engine& engine, platform::Vec3 at) const {
    const auto* physics = engine.service<platform::PhysicsWorld>();
    if (!physics) return false;
    std::vector<platform::Collider*> near;
    physics->overlapSphere(at, kShoreReach, ~platform::layerBit(kShipLayer), near);
    return std::any_of(near.begin(), near.end(), [](const platform::Collider* c) { return !c->isTrigger; });
}

void StuckWatch::sample(platform::Engine& engine, double now) {
    for (platform::SceneObject* ship : engine.findAllWithTag("Player")) {
        const Controll* c = ship->get<Controll>();
        if (!c || c->dead()) continue;
        const platform::Vec3 at = flat(ship->position());
        auto [it, fresh] = tracks_.try_emplace(ship);
        Track& t = it->second;
        if (fresh || !(t.ship == ship)) t = Track{ship, at, now, -1, false};
        // A player who has let go of the stick chose to stop there.
        const bool trying = c->Bot || c->coef > kTryingThrottle;
        if (!trying || platform::distance(at, t.anchor) > kProgress) {
            t.anchor = at;
            t.anchorTime = now;
            t.reported = false;
        }
        if (!touchingIsland(engine, at)) {
            t.touchingSince = -1;
            t.reported = false;
            continue;
        }
        if (t.touchingSince < 0) t.touchingSince = now;
        const double heldSince = std::max(t.anchorTime, t.touchingSince);
        if (!t.reported && now - heldSince > kStuckSeconds) {
            stuck_.push_back({ship->name(), at, heldSince - sceneStart_, now - heldSince});
            t.reported = true;
        }
    }
}

}  // namespace game
