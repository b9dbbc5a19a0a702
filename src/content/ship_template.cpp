// The ship template: one tree for the player's ship and every bot. The match
// director marks bots and the fitting adds the hull, captain and profile
// bonuses on top of the base statistics set here (content/balance.h).
#include "battle/cannons.h"
#include "battle/controll.h"
#include "content/balance.h"
#include "content/battle_templates.h"
#include "content/models/marker_models.h"
#include "content/physics_layers.h"
#include "content/shell_catalog.h"
#include "content/ship_overlays.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec3;

// Flat markers float this high, clear of the waves.
constexpr float kMarkerHeight = 0.35f;

// Only to be seen: a run with no window neither builds nor adds it.
template <class MakeMesh>
void flatMarker(SceneObject& o, MakeMesh makeMesh) {
    if (!o.engine().presenting()) return;
    auto& r = o.add<platform::MeshRenderer>();
    r.mesh = makeMesh();
    r.material.transparent = true;
    r.material.unlit = true;
}

// The flat range marker is a ring of radius 1; the ship scales it to its range.
void addRangeMarker(Engine& engine, SceneObject& ship) {
    SceneObject& marker = engine.createObject("attackRange", &ship);
    marker.setLocalPosition({0, kMarkerHeight, 0});
    flatMarker(marker, rangeRingModel);
    // The bow arc (chain shot) and the stern arc (mines), kept only when fitted.
    constexpr float kArcAt = 0.85f;
    SceneObject& forward = engine.createObject("atk_forward", &marker);
    forward.setLocalPosition({0, 0, kArcAt});
    flatMarker(forward, [] { return rangeArcModel(true, balance::bowAndSternArc, kArcAt); });
    SceneObject& back = engine.createObject("atk_back", &marker);
    back.setLocalPosition({0, 0, -kArcAt});
    flatMarker(back, [] { return rangeArcModel(false, balance::bowAndSternArc, -kArcAt); });
}

void addBody(Engine& engine, SceneObject& ship, Controll& controll) {
    // The fitting puts the hull model under it (SetShipSkin).
    SceneObject& body = engine.createObject("Body", &ship);
    // A sinking hull rolls onto its side and goes down within the wreck's
    // three seconds, deep enough that the tallest masts are under by then.
    auto& animator = body.add<platform::Animator>();
    animator.poses["death"] = platform::AnimatorPose{{0, -7, 0}, {12, 0, 38}, 2.8f, 0.1f};
    controll.Body = &body;
}

SceneObject& buildShip(Engine& engine) {
    SceneObject& ship = engine.createObject(kShipTemplate);
    ship.setTag("Player");
    ship.setLayer(layers::kShip);

    auto& c = ship.add<Controll>();
    // Base statistics before fitting; the reasons are with the values.
    c.maxHp = balance::maxHp;
    c.speed = balance::speed;
    c.mobility = balance::mobility;
    c.attackRange = balance::attackRange;
    c.cannons = balance::cannons;
    c.numberShots = balance::numberShots;
    c.bulletSpeed = balance::bulletSpeed;
    c.damage = balance::damage;
    c.attackDelay = balance::attackDelay;
    c.accuracy = balance::accuracy;
    c.cnippel = balance::cnippel;
    c.cnippelCount = balance::cnippelCount;
    c.backMine = balance::backMine;
    c.backMineCount = balance::backMineCount;

    // Ships sail on the water: shoved by shores and other hulls, never lifted.
    ship.add<platform::PhysicsBody>().keepHeight = true;
    auto& trigger = ship.add<platform::SphereCollider>();
    trigger.isTrigger = true;
    trigger.center = {0, 1, 0};
    trigger.radius = balance::hulls[0].hitRadius;  // the fitted hull sets its own

    // The bar registers itself with the controller as it is created; the
    // pointer keeps itself only on the player's ship. Made next, so that what
    // every frame touches of a ship lies together in memory.
    buildInfoBar(engine, ship);

    SceneObject& arrow = engine.createObject("MovementArrow", &ship);
    SceneObject& arrowLook = engine.createObject("ArrowMesh", &arrow);
    arrowLook.setLocalPosition({0, kMarkerHeight, 6});
    arrowLook.setLocalScale({2.2f, 1, 2.2f});
    flatMarker(arrowLook, steeringArrowModel);

    SceneObject& capitan = engine.createObject("Capitan", &ship);
    capitan.setLocalPosition({0, 1.2f, -1.5f});

    addRangeMarker(engine, ship);

    SceneObject& battery = engine.createObject("Cannons", &ship);
    battery.setLocalPosition({0, 1, 0});
    battery.add<Cannons>();
    addBatteryCannons(engine, battery);
    c.Cannons = &battery;

    addBody(engine, ship, c);

    buildEnemyArrow(engine, ship);
    return ship;
}

}  // namespace

void registerShipTemplate(Engine& engine) { engine.templates().add(kShipTemplate, buildShip); }

}  // namespace game
