/*
 * Samples the ships at intervals and records those that stay in touch with land or another hull
 * without getting anywhere. afterFrame starts over when a new scene is loaded and calls sample
 * when one is due; sample keeps one Track per ship, asks touching what the ship is against, and
 * appends to the list that stuck() returns. Two clocks in the Track decide: when the ship last
 * made progress and when the contact began. The watch registers itself with the engine, which must
 * outlive it.
 */
#include "app/stuck_watch.h"

#include <algorithm>
#include <cstdio>

#include "battle/controll.h"
#include "content/physics_layers.h"
#include "platform/physics/physics_world.h"

namespace game {
namespace {

// Every solid that is neither a ship's trigger nor a hull is land.
constexpr std::uint32_t kLandMask = ~(platform::layerBit(layers::kShip) | platform::layerBit(layers::kHull));

// Drops the height, so that bobbing or tilting does not count as progress.
platform::Vec3 flat(platform::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

StuckWatch::StuckWatch(platform::Engine& engine) : engine_(engine) { engine_.addSystem(this); }

StuckWatch::~StuckWatch() { engine_.removeSystem(this); }

std::string StuckWatch::describe(const StuckShip& s) {
    char line[256];
    // The name is joined outside the buffer, so a long one is not cut short.
    std::snprintf(line, sizeof line, "%s at (%.1f, %.1f) for %.1f s from %.1f s",
                  s.againstHull ? "jammed against another hull" : "stuck against an island", s.position.x, s.position.z,
                  s.seconds, s.since);
    return "ship '" + s.name + "' " + line;
}

void StuckWatch::afterFrame(platform::Engine& engine) {
    const double now = engine.preciseTime();
    // scene_ begins at a count no real load reaches, so the first frame also passes here and sets
    // sceneStart_. The tracks must go because their keys are addresses of the earlier scene's
    // objects.
    if (engine.sceneLoadCount() != scene_) {
        scene_ = engine.sceneLoadCount();
        sceneStart_ = now;
        tracks_.clear();
    }
    if (now < nextSample_) return;
    // Counted from now, not from the missed due time, so a long frame leads to one sample and not
    // to several in a row.
    nextSample_ = now + kSampleEvery;
    sample(engine, now);
}

bool StuckWatch::touchingIsland(platform::Engine& engine, platform::Vec3 at) const {
    const auto* physics = engine.service<platform::PhysicsWorld>();
    if (!physics) return false;
    std::vector<platform::Collider*> near;
    physics->overlapSphere(at, kShoreReach, kLandMask, near);
    return std::any_of(near.begin(), near.end(), [](const platform::Collider* c) { return !c->isTrigger; });
}

// Each of the ship's own hull spheres, grown a little, against the solids
// on the mask's layers that are not its own.
bool StuckWatch::hullTouches(platform::Engine& engine, const platform::SceneObject& ship, std::uint32_t mask) const {
    const auto* physics = engine.service<platform::PhysicsWorld>();
    if (!physics) return false;
    std::vector<platform::SphereCollider*> own;
    ship.getAllInChildren(own);
    std::vector<platform::Collider*> near;
    for (const platform::SphereCollider* hull : own) {
        if (hull->isTrigger || hull->object().layer() != layers::kHull) continue;
        physics->overlapSphere(hull->worldCenter(), hull->worldRadius() + kHullReach, mask, near);
        for (const platform::Collider* c : near)
            if (&c->object().root() != &ship && !c->isTrigger) return true;
    }
    return false;
}

// Land is tested first, so a ship touching both shore and hull is recorded as against an island.
StuckWatch::Touching StuckWatch::touching(platform::Engine& engine, const platform::SceneObject& ship) const {
    // A long hull stopped bow-on at a shore has its middle far from it.
    if (touchingIsland(engine, flat(ship.position())) || hullTouches(engine, ship, kLandMask)) return Touching::Island;
    if (hullTouches(engine, ship, platform::layerBit(layers::kHull))) return Touching::Hull;
    return Touching::Nothing;
}

void StuckWatch::sample(platform::Engine& engine, double now) {
    for (platform::SceneObject* ship : engine.findAllWithTag("Player")) {
        const Controll* c = ship->get<Controll>();
        if (!c || c->dead()) continue;
        const platform::Vec3 at = flat(ship->position());
        auto [it, fresh] = tracks_.try_emplace(ship);
        Track& t = it->second;
        // An address can be reused by a later ship, so the stored reference must match too;
        // otherwise the new ship would inherit the old one's clocks.
        if (fresh || !(t.ship == ship)) t = Track{ship, at, now, -1, false};
        // A player who has let go of the stick chose to stop there.
        const bool trying = c->Bot || c->coef > kTryingThrottle;
        if (!trying || platform::distance(at, t.anchor) > kProgress) {
            t.anchor = at;
            t.anchorTime = now;
            t.reported = false;
        }
        const Touching against = touching(engine, *ship);
        // One clear sample ends the stretch: the contact clock starts anew, and a later hold can
        // be recorded again.
        if (against == Touching::Nothing) {
            t.touchingSince = -1;
            t.reported = false;
            continue;
        }
        if (t.touchingSince < 0) t.touchingSince = now;
        // Both conditions must have held for the whole time, so the later start counts. With the
        // last progress at 20 s and contact from 23 s, the ship is recorded at the first sample
        // after 33 s.
        const double heldSince = std::max(t.anchorTime, t.touchingSince);
        if (!t.reported && now - heldSince > kStuckSeconds) {
            stuck_.push_back({ship->name(), against == Touching::Hull, at, heldSince - sceneStart_, now - heldSince});
            t.reported = true;
        }
    }
}

}  // namespace game
